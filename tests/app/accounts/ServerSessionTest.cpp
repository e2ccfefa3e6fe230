// One player's way through the account screens against the real game server on loopback.

#include <gtest/gtest.h>

#include "app/accounts/PasswordVerifier.h"
#include "app/core/ScreenNames.h"
#include "app/core/SettingsKeys.h"
#include "engine/Toggle.h"
#include "platform/SimulatedAppleSignIn.h"
#include "support/app/AppHarness.h"
#include "support/TestSigner.h"

namespace brisk::app::accounts {
namespace {

// Walks the account screens with a real server behind them. The server is given the test signer's
// key set and the simulated Apple audience before it starts, because an Apple login depends on
// both.
class ServerSessionTest : public test::AppTest {
 protected:
  void SetUp() override {
    test::GameServerOptions server;
    server.identityKeys = test::TestSigner()->Jwks();
    server.identityAudience = platform::kSimulatedAppleAudience;
    ASSERT_TRUE(StartGameServer(server));
  }

  // Waits for `screen`, then for its fade to clear.
  void Arrive(std::string_view screen) {
    // The message on the screen is added to a failure only if the control exists, since the wait
    // may have ended on a screen that has no "ErrorText".
    ASSERT_TRUE(WaitForScreen(screen)) << "waiting for " << screen << " on " << App().CurrentScreen()
                                       << ", message \"" << (App().Find("ErrorText") ? ErrorText() : "") << "\"";
    RunSeconds(0.5f);
  }
  // Goes from the start screen to the password and presses the button, but does not wait for the
  // outcome. The caller waits for the main menu or for the refusal, so the same steps serve right
  // and wrong passwords.
  void LogInByEmail(const char* email, const char* password) {
    Open(screens::LandingScreen);
    Press("LoginButton");
    Arrive(screens::Login);
    Type("EmailInput", email);
    Press("ContinueButton");
    Arrive(screens::LoginConfirm);
    Type("PasswordInput", password);
    Press("ConfirmButton");
  }
  // Opens the settings screen directly, so it can be called from whatever screen the player is on,
  // and returns once the start screen has settled.
  void LogOut() {
    Open(screens::SettingsScene);
    Press("LogoutButton");
    Arrive(screens::LandingScreen);
  }
};

TEST_F(ServerSessionTest, RegisterLogOutLogInConfirmChangePasswordAndLogInWithTheNewOne) {
  Open(screens::LandingScreen);
  Press("RegisterButton");
  Arrive(screens::Register);
  Type("EmailInput", "walker@example.com");
  Press("ContinueButton");
  Arrive(screens::RegisteComplete);
  Type("NameInput", "Wanda");
  Type("SurnameInput", "Walker");
  Type("CellInput", "0820000001");
  Type("PasswordInput", "first pass");
  Control<engine::Toggle>("TermsToggle").SetIsOn(true);
  Press("SubmitButton");
  Arrive(screens::MainMenu);
  // Kept so that the later logins can be shown to reach this same account; the logout empties the
  // stored id.
  const std::string userId = Settings().GetText(keys::UserID);
  EXPECT_FALSE(userId.empty());
  EXPECT_FALSE(Settings().GetText(keys::Token).empty());
  EXPECT_EQ(Settings().GetInt(keys::AutoLogin), 1);
  EXPECT_TRUE(PasswordMatches("first pass", Settings().GetText(keys::Pass)));

  LogOut();
  EXPECT_EQ(Settings().GetText(keys::Token), "");

  LogInByEmail("walker@example.com", "first pass");
  Arrive(screens::MainMenu);
  EXPECT_EQ(Settings().GetText(keys::UserID), userId);
  EXPECT_TRUE(PasswordMatches("first pass", Settings().GetText(keys::Pass)));

  Open(screens::SettingsScene);
  Type("OldPassword", "first pass");
  Type("NewPassword", "second pass");
  Type("ConfirmPassword", "second pass");
  Press("ChangePasswordButton");
  // "Done" appears after the server has answered and the new verifier has been made, so the log
  // and the stored verifier can be read from here on.
  ASSERT_TRUE(RunUntil([&] { return ErrorText() == "Done"; }));
  EXPECT_TRUE(Log().HasLine("Password updated|DeviceKey:")) << "the server took the change";
  EXPECT_TRUE(PasswordMatches("second pass", Settings().GetText(keys::Pass)));

  LogOut();
  LogInByEmail("walker@example.com", "first pass");
  // The old password must stop working on the server too. The refusal leaves the player on the
  // password screen, so the next attempt types only the password and not the e-mail again.
  ASSERT_TRUE(RunUntil([&] { return ErrorText() == "Password Incorrect Please Try Again"; }));
  Type("PasswordInput", "second pass");
  Press("ConfirmButton");
  Arrive(screens::MainMenu);
  EXPECT_EQ(Settings().GetText(keys::UserID), userId);
  EXPECT_EQ(Settings().GetInt(keys::AutoLogin), 1);
  EXPECT_FALSE(Log().Contains("second pass"));
  EXPECT_FALSE(Log().Contains(Settings().GetText(keys::Token)));
  // Read before the log is searched, so that the search is for the key this phone really holds.
  const std::string deviceKey = Settings().GetText(keys::DeviceKey);
  EXPECT_EQ(deviceKey.size(), 43u) << "the last right password earned the phone a key";
  EXPECT_FALSE(Log().Contains(deviceKey));
}

TEST_F(ServerSessionTest, AppleRegistrationThenAppleLoginWithATokenTheServerTrusts) {
  UseSimulatedApple({"000777.feed.0001", "appleby@example.com", {"Ada", "", "Appleby"}});
  Open(screens::Register);
  Press("AppleButton");
  Arrive(screens::RegisteComplete);
  // Only the cell number and a password are typed. The form needs five filled fields before it can
  // be sent, so the names and the e-mail must have come from the Apple sign-in.
  Type("CellInput", "0820000002");
  Type("PasswordInput", "apple pass");
  Control<engine::Toggle>("TermsToggle").SetIsOn(true);
  Press("SubmitButton");
  Arrive(screens::MainMenu);
  const std::string userId = Settings().GetText(keys::UserID);

  LogOut();
  Open(screens::Login);
  Press("AppleButton");
  Arrive(screens::MainMenu);
  EXPECT_EQ(Settings().GetText(keys::UserID), userId);
  // The logout emptied the stored name, so "Ada" can only be back because this login brought it.
  EXPECT_EQ(Settings().GetText(keys::Name), "Ada");
  EXPECT_FALSE(Settings().GetText(keys::Token).empty());
}

}  // namespace
}  // namespace brisk::app::accounts
