/*
 * Drives the registration and login screens against a simulated Apple service and a fake HTTP
 * client, then checks the message line, the stored settings and the form fields sent. Apart from
 * the desktop case, a test sets up the service before it opens a screen, presses AppleButton and
 * runs frames until a screen or message appears. Settings last from one table row to the next
 * within a test, so a loop whose rows depend on a stored key sets or deletes it at the top.
 */
#include <gtest/gtest.h>

#include "app/core/ScreenNames.h"
#include "app/core/SettingsKeys.h"
#include "engine/TextInput.h"
#include "engine/Toggle.h"
#include "platform/FakeHttpClient.h"
#include "platform/SimulatedAppleSignIn.h"
#include "protocol/Endpoints.h"
#include "support/TableCase.h"
#include "support/app/AppHarness.h"
#include "support/TestSigner.h"

namespace brisk::app::accounts {
namespace {

using platform::ApplePersonName;
using platform::kAppleIssuer;
using platform::kSimulatedAppleAudience;
using platform::SimulatedAppleSignIn;
using platform::SimulatedLoginOutcome;

// The service signs in with this identifier, and the tests expect the same text in AppleUserId, in
// PlayerIDFGA and in the form field useridfgastring.
constexpr char kUser[] = "001234.5b1e.0042";

class AppleSignInTest : public test::AppTest {
 protected:
  // Signs the service in as kUser; only the name and e-mail vary, so a row can leave either one
  // empty. The returned reference lets a test stage the next login's outcome, fail a state query
  // or revoke the credential.
  SimulatedAppleSignIn& UseApple(ApplePersonName name = {"Ann", "", "Lee"}, std::string email = "ann@example.com") {
    return UseSimulatedApple({kUser, std::move(email), std::move(name)});
  }
  std::string FgaUrl() const { return Url(protocol::endpoints::kUserLoginFGA); }
};

// UseApple is not called here, so the platform keeps its default without the simulation. Finding
// ContinueButton shows that the screen did load, so the null result for the Apple button does not
// come from an empty screen.
TEST_F(AppleSignInTest, DesktopWithoutTheSimulationHidesBothAppleButtons) {
  for (std::string_view screen : {screens::Register, screens::Login}) {
    const test::TableCase row(screen);
    Open(screen);
    EXPECT_EQ(App().Find("AppleSignInButton"), nullptr);
    EXPECT_NE(App().Find("ContinueButton"), nullptr);
  }
}

// The stored names follow the words of the whole name, not its given and family parts: "Ann",
// "Marie", "Lee" gives PlayerName "Ann" and PlayerSurname "Marie", and "Lee" is dropped. The
// single word "Cher" leaves the surname empty.
TEST_F(AppleSignInTest, RegistrationTakesTheFirstTwoWordsOfTheName) {
  struct Case {
    ApplePersonName name;
    const char* given;
    const char* family;
  };
  for (const Case& c : {Case{{"Cher", "", ""}, "Cher", ""}, Case{{"Ann", "Marie", "Lee"}, "Ann", "Marie"}}) {
    const test::TableCase row(c.name.ToText());
    // The row before stored this identifier, and a press with a known identifier asks the player
    // to log in instead of registering.
    Settings().DeleteKey(keys::AppleUserId);
    UseApple(c.name);
    Open(screens::Register);
    ASSERT_NE(App().Find("AppleSignInButton"), nullptr);
    Press("AppleButton");
    ASSERT_TRUE(WaitForScreen(screens::RegisteComplete));
    EXPECT_EQ(Settings().GetText(keys::PlayerName), c.given);
    EXPECT_EQ(Settings().GetText(keys::PlayerSurname), c.family);
    EXPECT_EQ(Settings().GetText(keys::PlayerEmail), "ann@example.com");
    EXPECT_EQ(Settings().GetText(keys::PlayerIDFGA), kUser);
    EXPECT_EQ(Settings().GetText(keys::AppleUserId), kUser);
    RunFrame();
    EXPECT_EQ(Control<engine::TextInput>("NameInput").Text(), c.given);
  }
}

// No row leaves the screen or stores PlayerIDFGA, but the rows differ in what stays behind:
// another credential kind, a missing e-mail and a missing name still store AppleUserId, while a
// cancelled login and an absent credential do not. An absent credential and a missing e-mail also
// leave the message line blank.
TEST_F(AppleSignInTest, RegistrationFailuresStayOnTheScreen) {
  struct Case {
    const char* label;
    SimulatedLoginOutcome outcome;
    std::string email;
    ApplePersonName name;
    const char* message;
    bool storesUser;
  };
  const Case cases[] = {
      {"cancelled", SimulatedLoginOutcome::kCancelled, "a@b.c", {"A", "", "B"}, "Something went wrong please try again", false},
      {"another kind", SimulatedLoginOutcome::kOtherCredential, "a@b.c", {"A", "", "B"}, "Something went wrong please try again", true},
      {"no credential", SimulatedLoginOutcome::kNoCredential, "a@b.c", {"A", "", "B"}, "", false},
      {"no e-mail", SimulatedLoginOutcome::kAppleIdCredential, "", {"A", "", "B"}, "", true},
      {"no name", SimulatedLoginOutcome::kAppleIdCredential, "a@b.c", {}, "Something went wrong please try again", true},
  };
  for (const Case& c : cases) {
    const test::TableCase row(c.label);
    // Without this, the identifier stored by "another kind" would still be there for "no
    // credential", which expects none.
    Settings().DeleteKey(keys::AppleUserId);
    UseApple(c.name, c.email).StageNextLogin(c.outcome);
    Open(screens::Register);
    Press("AppleButton");
    // A full second gives a wrongly started screen change time to show before the current screen
    // is checked.
    RunSeconds(1.0f);
    EXPECT_EQ(App().CurrentScreen(), screens::Register);
    EXPECT_EQ(ErrorText(), c.message);
    EXPECT_EQ(Settings().HasKey(keys::AppleUserId), c.storesUser);
    EXPECT_FALSE(Settings().HasKey(keys::PlayerIDFGA));
  }
}

TEST_F(AppleSignInTest, RegistrationSendsTheCredentialsIdentityTokenLastAndNeverStoresIt) {
  constexpr std::int64_t kNow = 1700000000;
  // The fixed clock makes the token predictable. kNow is a constexpr value that is only read, so
  // the lambda needs no capture.
  UseSimulatedApple({kUser, "ann@example.com", {"Ann", "", "Lee"}}, [] { return kNow; });
  // Builds the token the service is expected to issue, with the same claims and the times
  // 1700000000 and 1700000600. The comparison below works only while both sides sign with the same
  // key and equal claims give equal text.
  const std::string token =
      test::TestSigner()->Sign({kAppleIssuer, kSimulatedAppleAudience, kUser, "ann@example.com", kNow, kNow + 600});
  const std::string signUpUrl = Url(protocol::endpoints::kSignUp);
  Open(screens::Register);
  Press("AppleButton");
  ASSERT_TRUE(WaitForScreen(screens::RegisteComplete));
  RunSeconds(0.5f);
  Type("CellInput", "0821234567");
  Type("PasswordInput", "pw");
  Control<engine::Toggle>("TermsToggle").SetIsOn(true);

  // A refused sign-up keeps the token for the next try; the account made spends it.
  FakeHttp().SetReply(signUpUrl, platform::MakeHttpReply("This email is already being used"));
  Press("SubmitButton");
  // The refusal has to arrive before the reply is swapped, or the first press could meet the
  // success reply.
  RunFrames(2);
  FakeHttp().SetReply(signUpUrl, platform::MakeHttpReply(
                                     "Done:Success|UserID:5|Name:Ann|Surname:Lee|Email:ann@example.com|Token:tok-5"));
  Press("SubmitButton");
  ASSERT_TRUE(WaitForScreen(screens::MainMenu));

  const auto calls = FakeHttp().CallsTo(signUpUrl);
  ASSERT_EQ(calls.size(), 2u);
  // Both the refused and the accepted request must carry the same token, which shows that the
  // refusal did not use it up. The token must also be the last field in each form.
  for (const auto& call : calls) {
    ASSERT_FALSE(call.form.Fields().empty());
    EXPECT_EQ(call.form.Fields().back().first, "identitytokenstring");
    EXPECT_EQ(call.form.Fields().back().second, token);
    EXPECT_EQ(call.form.Get("useridfgastring"), kUser);
  }
  // Once the account exists, the holder gives an empty string for this user.
  EXPECT_EQ(Context().IdentityToken().For(kUser), "");
  for (const auto& [key, value] : Keys()) {
    // Settings hold values of several types; get_if gives null for one that is not text, such as
    // the number in AutoLogin, and such a value passes. Searching for the first 40 characters also
    // finds a copy that was cut short.
    const auto* text = std::get_if<std::string>(&value);
    EXPECT_TRUE(text == nullptr || text->find(token.substr(0, 40)) == std::string::npos) << key;
  }
  EXPECT_FALSE(Log().Contains(token.substr(0, 40)));
}

TEST_F(AppleSignInTest, KnownAuthorizedAppleIdIsToldToLogInInstead) {
  UseApple();
  Open(screens::Register);
  Press("AppleButton");
  ASSERT_TRUE(WaitForScreen(screens::RegisteComplete));
  // The first registration stored this key. Removing it lets the last check prove that the second
  // press did not register again, while AppleUserId stays and makes the player known.
  Settings().DeleteKey(keys::PlayerIDFGA);

  Open(screens::Register);  // back, the form left unfinished
  Press("AppleButton");
  RunFrames(3);
  EXPECT_EQ(ErrorText(), "User exists please login");
  EXPECT_TRUE(Log().HasLine("Already have an account!!!"));
  // The 2.9 and 0.2 second runs bracket the message's life of about three seconds: still shown
  // before that point, gone just after it.
  RunSeconds(2.9f);
  EXPECT_EQ(ErrorText(), "User exists please login");
  RunSeconds(0.2f);
  EXPECT_EQ(ErrorText(), "");
  EXPECT_EQ(App().CurrentScreen(), screens::Register);
  EXPECT_FALSE(Settings().HasKey(keys::PlayerIDFGA)) << "no registration";
}

// Both causes show the same message and lead to LandingScreen, but only a revocation removes the
// stored identifier; after a failed query it is still there.
TEST_F(AppleSignInTest, RevocationOrAFailedStateQuerySendsThePlayerBackToTheStart) {
  struct Case {
    const char* label;
    std::string_view screen;
    bool revoke;  // otherwise the state query fails
  };
  for (const Case& c : {Case{"revoked on the registration screen", screens::Register, true},
                        Case{"revoked on the login screen", screens::Login, true},
                        Case{"state query fails at login set-up", screens::Login, false}}) {
    const test::TableCase row(c.label);
    SimulatedAppleSignIn& service = UseApple();
    // A revoked row erases the identifier, so each row has to put it back.
    Settings().SetText(keys::AppleUserId, kUser);
    // The query runs while the login screen is set up, so its failure is staged before Open. A
    // revocation reaches a screen that is already open, so it comes after.
    if (!c.revoke) service.FailNextCredentialState();
    Open(c.screen);
    if (c.revoke) service.Revoke();
    RunFrames(2);
    EXPECT_EQ(ErrorText(), "Something went wrong please re-register");
    EXPECT_EQ(Settings().HasKey(keys::AppleUserId), !c.revoke);
    EXPECT_TRUE(WaitForScreen(screens::LandingScreen));
  }
}

TEST_F(AppleSignInTest, LoginSendsTheIdWithItsIdentityTokenAndSkipsConfirmation) {
  UseApple();
  Settings().SetText(keys::AppleUserId, kUser);
  FakeHttp().SetReply(FgaUrl(), platform::MakeHttpReply(
                                    "Done:Success|UserID:9|Name:Ann|Surname:Lee|Email:ann@example.com|Tickets:2|"
                                    "Coins:30|Token:tok-9"));
  Open(screens::Login);
  EXPECT_TRUE(FakeHttp().Calls().empty()) << "a stored identifier does not log in by itself";
  Press("AppleButton");
  // The wait condition also acts as a watcher: it records LoginConfirm even if that screen shows
  // only briefly on the way to MainMenu.
  bool sawConfirm = false;
  ASSERT_TRUE(RunUntil([&] {
    sawConfirm = sawConfirm || App().CurrentScreen() == screens::LoginConfirm;
    return App().CurrentScreen() == screens::MainMenu;
  }));
  EXPECT_FALSE(sawConfirm);

  const auto calls = FakeHttp().CallsTo(FgaUrl());
  ASSERT_EQ(calls.size(), 1u);
  ASSERT_EQ(calls[0].form.Fields().size(), 2u);
  EXPECT_EQ(calls[0].form.Get("useridfgastring"), kUser);
  // This service runs on the system clock, so the whole token cannot be predicted. A JWT starts
  // with a JSON header, and its opening brace and quote encode to "eyJ" in base64url.
  EXPECT_EQ(calls[0].form.Get("identitytokenstring").substr(0, 3), "eyJ") << "a signed JWT";
  EXPECT_EQ(Settings().GetText(keys::PlayerIDFGA), kUser);
  EXPECT_EQ(Settings().GetText(keys::UserID), "9");
  EXPECT_EQ(Settings().GetText(keys::CoinTotal), "30");
  EXPECT_EQ(Settings().GetText(keys::Token), "tok-9");
  EXPECT_EQ(Settings().GetInt(keys::AutoLogin), 1);
}

// The first two rows fail before the server's answer matters: their staged reply is empty, which
// would have shown "Error Try Again", yet they expect the Apple failure message. The reply "Error"
// leaves the line blank.
TEST_F(AppleSignInTest, LoginFailuresShowTheirMessageAndStoreNoRecord) {
  struct Case {
    const char* label;
    SimulatedLoginOutcome outcome;
    platform::HttpOutcome reply;
    const char* message;
  };
  const Case cases[] = {
      {"cancelled", SimulatedLoginOutcome::kCancelled, platform::MakeHttpReply(""), "Something went wrong please try again"},
      {"another kind", SimulatedLoginOutcome::kOtherCredential, platform::MakeHttpReply(""), "Something went wrong please try again"},
      {"no account", SimulatedLoginOutcome::kAppleIdCredential, platform::MakeHttpReply("Error"), ""},
      {"empty reply", SimulatedLoginOutcome::kAppleIdCredential, platform::MakeHttpReply(""), "Error Try Again"},
      {"offline", SimulatedLoginOutcome::kAppleIdCredential, platform::MakeHttpTimeout(), "Request Timeout Please Try Again"},
  };
  for (const Case& c : cases) {
    const test::TableCase row(c.label);
    UseApple().StageNextLogin(c.outcome);
    FakeHttp().SetReply(FgaUrl(), c.reply);
    Open(screens::Login);
    Press("AppleButton");
    RunSeconds(1.0f);
    EXPECT_EQ(ErrorText(), c.message);
    EXPECT_EQ(App().CurrentScreen(), screens::Login);
    EXPECT_FALSE(Settings().HasKey(keys::UserID));
    // Compared with 1 rather than 0, so the check does not depend on AutoLogin having been stored.
    EXPECT_NE(Settings().GetInt(keys::AutoLogin), 1);
  }
}

}  // namespace
}  // namespace brisk::app::accounts
