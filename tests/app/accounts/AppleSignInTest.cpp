#include <gtest/gtest.h>

#include "app/core/ScreenNames.h"
#include "app/core/SettingsKeys.h"
#include "protocol/Endpoints.h"
#include "tests/app/accounts/AccountsFixture.h"

namespace brisk::app::accounts {
namespace {

constexpr char kUser[] = "001234.5b1e.0042";

class AppleSignInTest : public AccountsTest {
 protected:
  SimulatedAppleSignIn& UseApple(ApplePersonName name = {"Ann", "", "Lee"}, std::string email = "ann@example.com") {
    return UseSimulatedApple({kUser, std::move(email), std::move(name)});
  }
  std::string FgaUrl() const { return Url(protocol::endpoints::kUserLoginFGA); }
};

TEST_F(AppleSignInTest, DesktopWithoutTheSimulationHidesBothAppleButtons) {
  for (std::string_view screen : {screens::Register, screens::Login}) {
    Open(screen);
    EXPECT_EQ(app.Find("AppleSignInButton"), nullptr) << screen;
    EXPECT_NE(app.Find("ContinueButton"), nullptr) << screen;
  }
}

TEST_F(AppleSignInTest, RegistrationTakesTheFirstTwoWordsOfTheName) {
  struct Case {
    ApplePersonName name;
    const char* given;
    const char* family;
  };
  for (const Case& c : {Case{{"Cher", "", ""}, "Cher", ""}, Case{{"Ann", "Marie", "Lee"}, "Ann", "Marie"}}) {
    Settings().DeleteKey(keys::AppleUserId);
    UseApple(c.name);
    Open(screens::Register);
    ASSERT_NE(app.Find("AppleSignInButton"), nullptr);
    Press("AppleButton");
    ASSERT_TRUE(WaitForScreen(screens::RegisteComplete)) << c.name.ToText();
    EXPECT_EQ(Settings().GetText(keys::PlayerName), c.given) << c.name.ToText();
    EXPECT_EQ(Settings().GetText(keys::PlayerSurname), c.family) << c.name.ToText();
    EXPECT_EQ(Settings().GetText(keys::PlayerEmail), "ann@example.com");
    EXPECT_EQ(Settings().GetText(keys::PlayerIDFGA), kUser);
    EXPECT_EQ(Settings().GetText(keys::AppleUserId), kUser);
    app.RunFrame();
    EXPECT_EQ(Control<engine::TextInput>("NameInput").Text(), c.given);
  }
}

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
    Settings().DeleteKey(keys::AppleUserId);
    UseApple(c.name, c.email).StageNextLogin(c.outcome);
    Open(screens::Register);
    Press("AppleButton");
    RunSeconds(1.0f);
    EXPECT_EQ(app.CurrentScreen(), screens::Register) << c.label;
    EXPECT_EQ(ErrorText(), c.message) << c.label;
    EXPECT_EQ(Settings().HasKey(keys::AppleUserId), c.storesUser) << c.label;
    EXPECT_FALSE(Settings().HasKey(keys::PlayerIDFGA)) << c.label;
  }
}

TEST_F(AppleSignInTest, RegistrationSendsTheCredentialsIdentityTokenLastAndNeverStoresIt) {
  constexpr std::int64_t kNow = 1700000000;
  UseSimulatedApple({kUser, "ann@example.com", {"Ann", "", "Lee"}}, [] { return kNow; });
  const std::string token =
      TestSigner()->Sign({kAppleIssuer, kSimulatedAppleAudience, kUser, "ann@example.com", kNow, kNow + 600});
  const std::string signUpUrl = Url(protocol::endpoints::kSignUp);
  Open(screens::Register);
  Press("AppleButton");
  ASSERT_TRUE(WaitForScreen(screens::RegisteComplete));
  RunSeconds(0.5f);
  Type("CellInput", "0821234567");
  Type("PasswordInput", "pw");
  Control<engine::Toggle>("TermsToggle").SetIsOn(true);

  // A refused sign-up keeps the token for the next try; the account made spends it.
  fake.http->SetReply(signUpUrl, platform::MakeHttpReply("This email is already being used"));
  Press("SubmitButton");
  app.RunFrames(2);
  fake.http->SetReply(signUpUrl, platform::MakeHttpReply(
                                     "Done:Success|UserID:5|Name:Ann|Surname:Lee|Email:ann@example.com|Token:tok-5"));
  Press("SubmitButton");
  ASSERT_TRUE(WaitForScreen(screens::MainMenu));

  const auto calls = fake.http->CallsTo(signUpUrl);
  ASSERT_EQ(calls.size(), 2u);
  for (const auto& call : calls) {
    ASSERT_FALSE(call.form.Fields().empty());
    EXPECT_EQ(call.form.Fields().back().first, "identitytokenstring");
    EXPECT_EQ(call.form.Fields().back().second, token);
    EXPECT_EQ(call.form.Get("useridfgastring"), kUser);
  }
  EXPECT_EQ(context.IdentityToken().For(kUser), "");
  for (const auto& [key, value] : Keys()) {
    const auto* text = std::get_if<std::string>(&value);
    EXPECT_TRUE(text == nullptr || text->find(token.substr(0, 40)) == std::string::npos) << key;
  }
  EXPECT_FALSE(fake.logLines->Contains(token.substr(0, 40)));
}

TEST_F(AppleSignInTest, KnownAuthorizedAppleIdIsToldToLogInInstead) {
  UseApple();
  Open(screens::Register);
  Press("AppleButton");
  ASSERT_TRUE(WaitForScreen(screens::RegisteComplete));
  Settings().DeleteKey(keys::PlayerIDFGA);

  Open(screens::Register);  // back, the form left unfinished
  Press("AppleButton");
  app.RunFrames(3);
  EXPECT_EQ(ErrorText(), "User exists please login");
  EXPECT_TRUE(fake.logLines->HasLine("Already have an account!!!"));
  RunSeconds(2.9f);
  EXPECT_EQ(ErrorText(), "User exists please login");
  RunSeconds(0.2f);
  EXPECT_EQ(ErrorText(), "");
  EXPECT_EQ(app.CurrentScreen(), screens::Register);
  EXPECT_FALSE(Settings().HasKey(keys::PlayerIDFGA)) << "no registration";
}

TEST_F(AppleSignInTest, RevocationOrAFailedStateQuerySendsThePlayerBackToTheStart) {
  struct Case {
    const char* label;
    std::string_view screen;
    bool revoke;  // otherwise the state query fails
  };
  for (const Case& c : {Case{"revoked on the registration screen", screens::Register, true},
                        Case{"revoked on the login screen", screens::Login, true},
                        Case{"state query fails at login set-up", screens::Login, false}}) {
    SimulatedAppleSignIn& service = UseApple();
    Settings().SetText(keys::AppleUserId, kUser);
    if (!c.revoke) service.FailNextCredentialState();
    Open(c.screen);
    if (c.revoke) service.Revoke();
    app.RunFrames(2);
    EXPECT_EQ(ErrorText(), "Something went wrong please re-register") << c.label;
    EXPECT_EQ(Settings().HasKey(keys::AppleUserId), !c.revoke) << c.label;
    EXPECT_TRUE(WaitForScreen(screens::LandingScreen)) << c.label;
  }
}

TEST_F(AppleSignInTest, LoginSendsTheIdWithItsIdentityTokenAndSkipsConfirmation) {
  UseApple();
  Settings().SetText(keys::AppleUserId, kUser);
  fake.http->SetReply(FgaUrl(), platform::MakeHttpReply(
                                    "Done:Success|UserID:9|Name:Ann|Surname:Lee|Email:ann@example.com|Tickets:2|"
                                    "Coins:30|Token:tok-9"));
  Open(screens::Login);
  EXPECT_TRUE(fake.http->Calls().empty()) << "a stored identifier does not log in by itself";
  Press("AppleButton");
  bool sawConfirm = false;
  ASSERT_TRUE(app.RunUntil([&] {
    sawConfirm = sawConfirm || app.CurrentScreen() == screens::LoginConfirm;
    return app.CurrentScreen() == screens::MainMenu;
  }));
  EXPECT_FALSE(sawConfirm);

  const auto calls = fake.http->CallsTo(FgaUrl());
  ASSERT_EQ(calls.size(), 1u);
  ASSERT_EQ(calls[0].form.Fields().size(), 2u);
  EXPECT_EQ(calls[0].form.Get("useridfgastring"), kUser);
  EXPECT_EQ(calls[0].form.Get("identitytokenstring").substr(0, 3), "eyJ") << "a signed JWT";
  EXPECT_EQ(Settings().GetText(keys::PlayerIDFGA), kUser);
  EXPECT_EQ(Settings().GetText(keys::UserID), "9");
  EXPECT_EQ(Settings().GetText(keys::CoinTotal), "30");
  EXPECT_EQ(Settings().GetText(keys::Token), "tok-9");
  EXPECT_EQ(Settings().GetInt(keys::AutoLogin), 1);
}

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
    UseApple().StageNextLogin(c.outcome);
    fake.http->SetReply(FgaUrl(), c.reply);
    Open(screens::Login);
    Press("AppleButton");
    RunSeconds(1.0f);
    EXPECT_EQ(ErrorText(), c.message) << c.label;
    EXPECT_EQ(app.CurrentScreen(), screens::Login) << c.label;
    EXPECT_FALSE(Settings().HasKey(keys::UserID)) << c.label;
    EXPECT_NE(Settings().GetInt(keys::AutoLogin), 1) << c.label;
  }
}

}  // namespace
}  // namespace brisk::app::accounts
