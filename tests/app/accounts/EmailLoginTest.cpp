/*
 * Drives the e-mail login through its two screens with canned HTTP replies: the address on Login,
 * then the password on LoginConfirm. Each test sets the reply for a URL before the press that asks
 * for it, runs frames, and checks the message line, the stored settings and the form that was
 * sent. Holding the fake HTTP client freezes a request so that the busy state can be seen.
 * ReachConfirm takes the later tests past the first screen, leaving the account record already
 * stored.
 */
#include <gtest/gtest.h>

#include "app/accounts/PasswordVerifier.h"
#include "app/core/ScreenNames.h"
#include "app/core/SettingsKeys.h"
#include "engine/TextInput.h"
#include "platform/FakeHttpClient.h"
#include "protocol/Endpoints.h"
#include "support/TableCase.h"
#include "support/app/AppHarness.h"

namespace brisk::app::accounts {
namespace {

using platform::SettingsMap;

constexpr char kRecord[] = "Done:Success|UserID:7|Name:Ann|Surname:Lee|Email:ann@example.com|Tickets:4|Coins:25";

class EmailLoginTest : public test::AppTest {
 protected:
  std::string LoginUrl() const { return Url(protocol::endpoints::kUserLoginEmail); }
  std::string ConfirmUrl() const { return Url(protocol::endpoints::kConfirmLogin); }

  // Logs in by e-mail up to "LoginConfirm".
  void ReachConfirm() {
    FakeHttp().SetReply(LoginUrl(), platform::MakeHttpReply(kRecord));
    Open(screens::Login);
    Type("EmailInput", "ann@example.com");
    Press("ContinueButton");
    ASSERT_TRUE(WaitForScreen(screens::LoginConfirm));
    // Lets the screen's fade clear, so that what a test types or presses next is taken.
    RunSeconds(0.5f);
  }
};

TEST_F(EmailLoginTest, EmptyInputKeepsContinueInactive) {
  Open(screens::Login);
  EXPECT_FALSE(Interactable("ContinueButton"));
  // A space and one letter are enough: the button waits for text, not for a well-formed address.
  Type("EmailInput", " x");
  EXPECT_TRUE(Interactable("ContinueButton"));
}

TEST_F(EmailLoginTest, RepliesThatFindNoAccountStoreNothing) {
  struct Case {
    const char* label;
    platform::HttpOutcome outcome;
    const char* message;
    bool clearsAfterThreeSeconds;
  };
  // Only the unknown account's message goes away by itself. The reply without a user id shows no
  // message, and its Tickets:4 must not be stored either.
  const Case cases[] = {
      {"unknown e-mail", platform::MakeHttpReply("Error"), "User does not exist Please register", true},
      {"empty", platform::MakeHttpReply(""), "Error Try Again", false},
      {"no user id", platform::MakeHttpReply("Done:Success|Name:Ann|Tickets:4"), "", false},
      {"timeout", platform::MakeHttpTimeout(), "Request Timeout Please Try Again", false},
      {"no connection", platform::MakeHttpNetworkError("Couldn't resolve host name"), "Error Please Try Again", false},
  };
  for (const Case& c : cases) {
    const test::TableCase row(c.label);
    // A known total of 3 makes a wrongly stored record show up in the comparison of all keys at
    // the end of the row.
    Settings().SetText(keys::TicketTotal, "3");
    const SettingsMap before = Keys();
    Open(screens::Login);
    FakeHttp().SetReply(LoginUrl(), c.outcome);
    // The reply is held back so that the message of the running request can be checked before the
    // outcome replaces it.
    FakeHttp().Hold(true);
    Type("EmailInput", "Ann@Example.com ");
    Press("ContinueButton");
    EXPECT_EQ(ErrorText(), "Signing in...");
    FakeHttp().Hold(false);
    RunFrames(2);
    EXPECT_EQ(ErrorText(), c.message);
    // The two waits straddle the three-second mark: after 2.9 seconds each message must still
    // stand, and after 3.1 only the one marked to clear is gone.
    RunSeconds(2.9f);
    EXPECT_EQ(ErrorText(), c.message);
    RunSeconds(0.2f);
    EXPECT_EQ(ErrorText(), c.clearsAfterThreeSeconds ? "" : c.message);
    EXPECT_EQ(App().CurrentScreen(), screens::Login);
    EXPECT_EQ(Keys(), before);
  }
  // Looks at the last row's request: capitals and the trailing space arrive unchanged, neither
  // trimmed nor lowered.
  EXPECT_EQ(FakeHttp().CallsTo(LoginUrl()).back().form.Get("Emailstring"), "Ann@Example.com ")
      << "sent as typed";
}

TEST_F(EmailLoginTest, RecordIsStoredBeforeConfirmationWithoutPasswordOrAutoLogin) {
  // Leftovers of another player are planted first, so the empty values checked below prove that
  // the new record clears them and does not merely leave them unset.
  Settings().SetText(keys::Pass, MakePasswordVerifier("earlier player's"));
  Settings().SetText(keys::Token, "earlier token");
  Settings().SetInt(keys::AutoLogin, 0);
  ReachConfirm();
  EXPECT_EQ(Settings().GetText(keys::UserID), "7");
  EXPECT_EQ(Settings().GetText(keys::Email), "ann@example.com");
  EXPECT_EQ(Settings().GetText(keys::TicketTotal), "4");
  EXPECT_EQ(Settings().GetText(keys::CoinTotal), "25");
  EXPECT_EQ(Settings().GetText(keys::Pass), "") << "the reply carries no password material";
  EXPECT_EQ(Settings().GetText(keys::Token), "");
  EXPECT_EQ(Settings().GetInt(keys::AutoLogin), 0);
}

TEST_F(EmailLoginTest, ConfirmedPasswordStoresTokenAndVerifierThenEntersTheMainMenu) {
  ReachConfirm();
  // Set after the first screen, so the confirm request is known to carry dk-6 and the reply's dk-7
  // can be told from it.
  Settings().SetText(keys::DeviceKey, "dk-6");
  FakeHttp().SetReply(ConfirmUrl(), platform::MakeHttpReply("Token:tok-7|DeviceKey:dk-7"));
  Type("PasswordInput", "Pw 7");
  EXPECT_EQ(Control<engine::TextInput>("PasswordInput").DisplayText().find("Pw"), std::string::npos) << "masked";
  FakeHttp().Hold(true);
  Press("ConfirmButton");
  EXPECT_EQ(ErrorText(), "Signing in...");
  FakeHttp().Hold(false);
  // The verifier of the confirmed password is made on the worker pool before "Success"; the screen
  // stays busy meanwhile.
  ASSERT_TRUE(RunUntil([&] { return ErrorText() != "Signing in..."; }));
  EXPECT_EQ(ErrorText(), "Success");
  EXPECT_TRUE(ShowsSuccess());
  // Checked at the moment "Success" appears, before any further time has run; the same key must be
  // 1 half a second later.
  EXPECT_EQ(Settings().GetInt(keys::AutoLogin), 0) << "armed only after the 0.5 second wait";
  RunSeconds(0.5f);
  EXPECT_EQ(Settings().GetInt(keys::AutoLogin), 1);
  ASSERT_TRUE(WaitForScreen(screens::MainMenu));

  const auto calls = FakeHttp().CallsTo(ConfirmUrl());
  ASSERT_EQ(calls.size(), 1u);
  // Pins the whole encoded form, names and order included: the @ becomes %40 and the space in the
  // password a plus sign.
  EXPECT_EQ(calls[0].form.Encode(), "Emailstring=ann%40example.com&Passwordstring=Pw+7&devicekeystring=dk-6");
  EXPECT_EQ(Settings().GetText(keys::Token), "tok-7");
  EXPECT_EQ(Settings().GetText(keys::DeviceKey), "dk-7") << "the new key replaces the one sent";
  const std::string verifier = Settings().GetText(keys::Pass);
  EXPECT_NE(verifier, "Pw 7");
  // The stored text must differ from the password yet match it through PasswordMatches, so the
  // test does not depend on the verifier's format.
  EXPECT_TRUE(PasswordMatches("Pw 7", verifier));
  EXPECT_FALSE(Log().Contains("tok-7"));
  EXPECT_FALSE(Log().Contains("dk-7")) << "the device key never reaches the log";
  EXPECT_FALSE(Log().Contains("Pw 7"));
}

TEST_F(EmailLoginTest, WrongPasswordCanBeRetriedAtOnceAndOfflineChangesNothing) {
  ReachConfirm();
  // Taken after ReachConfirm, so it holds the stored account record; neither the wrong password
  // nor the timeout may alter any key of it.
  const SettingsMap before = Keys();
  FakeHttp().SetReply(ConfirmUrl(), platform::MakeHttpReply("Error"));
  Type("PasswordInput", "wrong");
  Press("ConfirmButton");
  RunFrames(2);
  EXPECT_EQ(ErrorText(), "Password Incorrect Please Try Again");
  EXPECT_TRUE(ShowsError());
  // Pressed again without retyping and while the error still shows; the second call proves that
  // the button was usable at once.
  Press("ConfirmButton");
  RunFrames(2);
  EXPECT_EQ(FakeHttp().CallsTo(ConfirmUrl()).size(), 2u) << "no lock-out on the phone";
  // The wrong-password message clears after three seconds, unlike the timeout below, which is
  // still there after 3.5.
  RunSeconds(3.1f);
  EXPECT_EQ(ErrorText(), "");
  EXPECT_EQ(Keys(), before);

  FakeHttp().SetReply(ConfirmUrl(), platform::MakeHttpTimeout());
  Press("ConfirmButton");
  RunFrames(2);
  EXPECT_EQ(ErrorText(), "Request Timeout Please Try Again");
  RunSeconds(3.5f);
  EXPECT_EQ(ErrorText(), "Request Timeout Please Try Again");
  EXPECT_EQ(Keys(), before);
  EXPECT_EQ(App().CurrentScreen(), screens::LoginConfirm);
}

TEST_F(EmailLoginTest, AFailureRightAfterSuccessShowsInTheErrorColour) {
  ReachConfirm();
  // This reply has no DeviceKey part, and the login still reaches "Success".
  FakeHttp().SetReply(ConfirmUrl(), platform::MakeHttpReply("Token:tok-7"));
  Type("PasswordInput", "Pw 7");
  Press("ConfirmButton");
  ASSERT_TRUE(RunUntil([&] { return ErrorText() == "Success"; }));
  ASSERT_TRUE(ShowsSuccess());
  // Swapped only once "Success" shows, so the first request succeeds and the second one times out.
  FakeHttp().SetReply(ConfirmUrl(), platform::MakeHttpTimeout());
  Press("ConfirmButton");  // again, during the wait before the main menu
  RunFrames(2);
  EXPECT_EQ(ErrorText(), "Request Timeout Please Try Again");
  // Success and failure share one label, so the colour has to be set again with the new text.
  EXPECT_TRUE(ShowsError());
}

}  // namespace
}  // namespace brisk::app::accounts
