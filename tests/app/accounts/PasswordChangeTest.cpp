/*
 * Drives the settings screen of a logged-in player against a fake HTTP client, through password
 * changes, their refusals and the logout. The fixture stores the player's keys, and a test that
 * changes the password adds a value under "Pass", sets the fake reply and opens the screen before
 * it calls Change. Change returns once the outcome is a message or a recorded request, and
 * RunWhileShowing then waits for the message that follows a request. Where nothing may be stored,
 * a snapshot of the settings taken before the action is compared with the settings after it.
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

class PasswordChangeTest : public test::AppTest {
 protected:
  // The keys of a logged-in player, stored before a screen opens. "Pass" is left out on purpose of
  // the tests: each one that changes the password stores the verifier, or the unusable value, that
  // it is about.
  PasswordChangeTest() {
    for (const auto& [key, value] : std::initializer_list<std::pair<std::string_view, std::string>>{
             {keys::UserID, "7"}, {keys::Name, "Ann"}, {keys::Surname, "Lee"}, {keys::Email, "ann@example.com"},
             {keys::Token, "tok-7"}, {keys::TicketTotal, "4"}, {keys::CoinTotal, "25"}}) {
      Settings().SetText(key, value);
    }
    Settings().SetInt(keys::AutoLogin, 1);
  }
  // Fills the three entries and presses the button, then waits until the old password has been
  // judged. It does not wait for the reply to be handled, so after an accepted old password the
  // message can still be "Sending...".
  void Change(const char* oldPassword, const char* newPassword, const char* confirmation) {
    Type("OldPassword", oldPassword);
    Type("NewPassword", newPassword);
    Type("ConfirmPassword", confirmation);
    Press("ChangePasswordButton");
    // The old password is checked against its verifier on the worker pool under "Sending...";
    // the check ends in a message, or in the change sent (still "Sending...").
    EXPECT_TRUE(RunUntil([&] { return ErrorText() != "Sending..." || !FakeHttp().CallsTo(UpdateUrl()).empty(); }));
  }
  // Runs until the message line changes from `shown`: the new verifier is made in the background.
  void RunWhileShowing(const std::string& shown) {
    EXPECT_TRUE(RunUntil([&] { return ErrorText() != shown; }));
  }
  std::string UpdateUrl() const { return Url(protocol::endpoints::kUpdatePassword); }
};

TEST_F(PasswordChangeTest, ShowsTheStoredProfileForDisplayOnly) {
  Open(screens::SettingsScene);
  EXPECT_EQ(Control<engine::TextInput>("NameText").Text(), "Ann");
  EXPECT_EQ(Control<engine::TextInput>("EmailText").Text(), "ann@example.com");
  EXPECT_FALSE(Control<engine::TextInput>("EmailText").IsInteractable());
}

TEST_F(PasswordChangeTest, RefusedChangesSendNothingAndKeepTheVerifier) {
  // Made once and shared by the rows, as a row only needs a verifier that matches "old pw".
  const std::string verifier = MakePasswordVerifier("old pw");
  struct Case {
    const char* label;
    const char* stored;  // "Pass"; "*" for the verifier of "old pw"
    const char* oldPassword;
    const char* newPassword;
    const char* confirmation;
    const char* message;
  };
  // In the first row the new entries "a" and "b" differ too, so its message shows that the old
  // password is judged before the entries are compared. "old PW" against "old pw" also shows that
  // case counts.
  const Case cases[] = {
      {"wrong old password comes first", "*", "old PW", "a", "b", "Old Password Is Incorrect"},
      {"no verifier stored", "", "old pw", "new", "new", "Old Password Is Incorrect"},
      {"a clear password stored", "old pw", "old pw", "new", "new", "Old Password Is Incorrect"},
      {"entries differ", "*", "old pw", "new", "New", "Passwords Do Not Match"},
      {"new entries both empty", "*", "old pw", "", "", "New Password Cannot Be Empty"},
  };
  for (const Case& c : cases) {
    const test::TableCase row(c.label);
    Settings().SetText(keys::Pass, std::string_view(c.stored) == "*" ? verifier : c.stored);
    // Taken after "Pass" is set, so the comparison sees only what the refused change did.
    const SettingsMap before = Keys();
    Open(screens::SettingsScene);
    Change(c.oldPassword, c.newPassword, c.confirmation);
    EXPECT_EQ(ErrorText(), c.message);
    EXPECT_TRUE(ShowsError());
    EXPECT_EQ(Keys(), before);
  }
  // Checked once after the loop, which makes it cover the requests of the rows together.
  EXPECT_TRUE(FakeHttp().Calls().empty());
}

TEST_F(PasswordChangeTest, PasswordUpdatedStoresTheNewVerifierAndReloadsTheScreen) {
  Settings().SetText(keys::Pass, MakePasswordVerifier("old pw"));
  // The success text is followed by "|" and a field with a new device key, which the app must
  // store.
  FakeHttp().SetReply(UpdateUrl(), platform::MakeHttpReply("Password updated|DeviceKey:dk-8"));
  Open(screens::SettingsScene);
  Change("old pw", "new pw", "new pw");
  // The request has been recorded by now, but the line stays at "Sending..." while the new
  // verifier is made, so the result needs a second wait.
  EXPECT_EQ(ErrorText(), "Sending...");
  RunWhileShowing("Sending...");
  EXPECT_EQ(ErrorText(), "Done");
  EXPECT_TRUE(ShowsSuccess());
  EXPECT_TRUE(PasswordMatches("new pw", Settings().GetText(keys::Pass)));

  const auto calls = FakeHttp().CallsTo(UpdateUrl());
  ASSERT_EQ(calls.size(), 1u);
  // The whole body is compared, which fixes the order of the fields as well as their form
  // encoding: "@" becomes %40 and a space becomes "+". Both passwords travel as typed.
  EXPECT_EQ(calls[0].form.Encode(),
            "userIDstring=7&userEmailstring=ann%40example.com&Passwordstring=new+pw&OldPasswordstring=old+pw"
            "&tokenstring=tok-7&devicekeystring=");
  EXPECT_EQ(Settings().GetText(keys::DeviceKey), "dk-8") << "the change revoked every other key";
  EXPECT_FALSE(Log().Contains("dk-8"));

  // The screen reloads after 1 second and the fade: a fresh screen with empty entries.
  const auto* oldRoot = App().Find("Canvas");
  RunSeconds(1.0f);
  // A different root object is the proof of a reload, because the screen's name stays the same.
  // The null check keeps the wait going if there is no canvas between the old screen and the new
  // one.
  ASSERT_TRUE(RunUntil([&] { return App().Find("Canvas") != oldRoot && App().Find("Canvas") != nullptr; }));
  EXPECT_EQ(App().CurrentScreen(), screens::SettingsScene);
  RunFrame();
  EXPECT_EQ(ErrorText(), "");
  EXPECT_EQ(Control<engine::TextInput>("OldPassword").Text(), "");
}

TEST_F(PasswordChangeTest, AnyOtherReplyKeepsTheOldVerifierAndAsksToTryAgain) {
  const std::string verifier = MakePasswordVerifier("old pw");
  struct Case {
    const char* label;
    platform::HttpOutcome reply;
  };
  // The last two rows come close to a success. A full stop after the text, or a device key that
  // follows without the "|", must count as a refusal, so a test for a matching beginning would not
  // be enough.
  const Case cases[] = {
      {"refused", platform::MakeHttpReply("Error")},
      {"empty", platform::MakeHttpReply("")},
      {"empty with an error status", platform::MakeHttpReply("", 500)},
      {"not exactly the success text", platform::MakeHttpReply("Password updated.")},
      {"the success text run on", platform::MakeHttpReply("Password updatedDeviceKey:dk-9")},
  };
  for (const Case& c : cases) {
    const test::TableCase row(c.label);
    Settings().SetText(keys::Pass, verifier);
    const SettingsMap before = Keys();
    FakeHttp().SetReply(UpdateUrl(), c.reply);
    Open(screens::SettingsScene);
    const auto* root = App().Find("Canvas");
    Change("old pw", "new pw", "new pw");
    RunWhileShowing("Sending...");
    EXPECT_EQ(ErrorText(), "Error Please Try Again");
    EXPECT_TRUE(ShowsError());
    EXPECT_EQ(Keys(), before);
    // A successful change reloads the screen after one second and a fade, so two seconds with the
    // same root object show that no reload was started.
    RunSeconds(2.0f);
    EXPECT_EQ(App().Find("Canvas"), root) << "the screen does not reload";
    // The entries stay as typed, so the player can try again without filling them in anew.
    EXPECT_EQ(Control<engine::TextInput>("NewPassword").Text(), "new pw");
  }
}

TEST_F(PasswordChangeTest, NetworkErrorKeepsSendingAndStoresNothing) {
  Settings().SetText(keys::Pass, MakePasswordVerifier("old pw"));
  const SettingsMap before = Keys();
  FakeHttp().SetReply(UpdateUrl(), platform::MakeHttpTimeout());
  Open(screens::SettingsScene);
  Change("old pw", "new pw", "new pw");
  // Change has already returned because the request was recorded, not because the message changed.
  // The two seconds give the timeout time to be handled and would show a second request.
  RunSeconds(2.0f);
  EXPECT_EQ(ErrorText(), "Sending...");
  EXPECT_EQ(Keys(), before);
  EXPECT_EQ(FakeHttp().CallsTo(UpdateUrl()).size(), 1u);
  EXPECT_TRUE(Log().HasLine("Request timeout"));
}

TEST_F(PasswordChangeTest, LogoutEmptiesTheIdentityAndSessionAndKeepsTheRest) {
  for (std::string_view key : {keys::PlayerEmail, keys::PlayerName, keys::PlayerSurname, keys::PlayerIDFGA,
                               keys::AppleUserId, keys::CellNo, keys::DeviceKey}) {
    // Each value names its own key, so a lost or swapped value shows up in the comparison. Three
    // of these seven keys are emptied by the logout (PlayerEmail, PlayerName and PlayerSurname)
    // and the other four must survive.
    Settings().SetText(key, "kept " + std::string(key));
  }
  Settings().SetText(keys::Pass, "a verifier");
  Context().IdentityToken().Hold("apple.1", "a held token");
  Open(screens::SettingsScene);
  // The expected settings start from what is stored just before the logout, so a key not named
  // below has to keep its value, "Pass" included.
  SettingsMap expected = Keys();
  for (std::string_view key : {keys::UserID, keys::Name, keys::Surname, keys::Email, keys::PlayerEmail,
                               keys::PlayerName, keys::PlayerSurname, keys::Token, keys::Handle}) {
    // A logout stores empty text and does not remove the key. Handle was not stored by the fixture
    // or this test, so the assignment may add it here, and the logout must leave it present and
    // empty too.
    expected[std::string(key)] = std::string();
  }
  expected[std::string(keys::AutoLogin)] = 0;
  Press("LogoutButton");
  // Compared straight after the press, with no wait for the server's answer or the next screen:
  // the local session ends at once.
  EXPECT_EQ(Keys(), expected);
  EXPECT_EQ(Context().IdentityToken().For("apple.1"), "") << "a held Apple identity token is forgotten";
  ASSERT_TRUE(WaitForScreen(screens::LandingScreen));
  // Leaves time for an automatic login, which would move the player off the start screen.
  RunSeconds(0.5f);
  EXPECT_EQ(App().CurrentScreen(), screens::LandingScreen) << "the start screen stays after a logout";
  const auto calls = FakeHttp().CallsTo(Url(protocol::endpoints::kLogout));
  ASSERT_EQ(calls.size(), 1u) << "the server is asked to end the session";
  // The request still carries "tok-7" although the stored token is already empty, so the logout
  // must take the token before it empties the settings.
  EXPECT_EQ(calls[0].form.Encode(), "tokenstring=tok-7");
  EXPECT_EQ(FakeHttp().Calls().size(), 1u);
}

TEST_F(PasswordChangeTest, LogoutGoesOnWhenTheServerCannotBeReached) {
  // The timeout replaces the logout reply only. The local keys must be emptied and the start
  // screen reached just as after an answered request.
  FakeHttp().SetReply(Url(protocol::endpoints::kLogout), platform::MakeHttpTimeout());
  Open(screens::SettingsScene);
  Press("LogoutButton");
  EXPECT_EQ(Settings().GetText(keys::Token), "");
  EXPECT_EQ(Settings().GetInt(keys::AutoLogin), 0);
  ASSERT_TRUE(WaitForScreen(screens::LandingScreen));
  EXPECT_EQ(FakeHttp().CallsTo(Url(protocol::endpoints::kLogout)).size(), 1u);
}

}  // namespace
}  // namespace brisk::app::accounts
