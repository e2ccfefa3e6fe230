// One player's way through the account screens against the real game server on loopback.

#include <gtest/gtest.h>

#include <fstream>

#include "app/accounts/PasswordVerifier.h"
#include "app/core/ScreenNames.h"
#include "app/core/SettingsKeys.h"
#include "platform/CurlHttpClient.h"
#include "server/GameServer.h"
#include "tests/app/accounts/AccountsFixture.h"

namespace brisk::app::accounts {
namespace {

class ServerSessionTest : public AccountsTest {
 protected:
  void SetUp() override {
    const auto jwks = serverDirectory.Path() / "apple-jwks.json";
    std::ofstream(jwks) << TestSigner()->Jwks();
    server::ServerConfig config;
    config.port = 0;
    config.database = (serverDirectory.Path() / "server.db").string();
    config.picturesDir = serverDirectory.Path() / "pictures";
    config.passwordCost = server::PasswordCost::TestOnly;
    config.heavyWorkers = 1;
    config.networkThreads = 2;
    config.identityProvider.jwksFile = jwks;
    config.identityProvider.audience = kSimulatedAppleAudience;
    gameServer = std::make_unique<server::GameServer>(config);
    auto port = gameServer->Start();
    ASSERT_TRUE(port) << port.ErrorText();
    fake.platform->config.serverBaseUrl = "http://127.0.0.1:" + std::to_string(*port);
    fake.platform->http = std::make_unique<platform::CurlHttpClient>(*fake.platform->log);
  }
  void TearDown() override {
    app.LoadScreen(screens::LandingScreen);  // ends the screens' routines before the client goes
    fake.platform->http.reset();
    if (gameServer) gameServer->Stop();
  }

  // Waits for `screen`, then for its fade to clear.
  void Arrive(std::string_view screen) {
    ASSERT_TRUE(WaitForScreen(screen)) << "waiting for " << screen << " on " << app.CurrentScreen()
                                       << ", message \"" << (app.Find("ErrorText") ? ErrorText() : "") << "\"";
    RunSeconds(0.5f);
  }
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
  void LogOut() {
    Open(screens::SettingsScene);
    Press("LogoutButton");
    Arrive(screens::LandingScreen);
  }

  TempDir serverDirectory;
  std::unique_ptr<server::GameServer> gameServer;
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
  ASSERT_TRUE(app.RunUntil([&] { return ErrorText() == "Done"; }));
  EXPECT_TRUE(fake.logLines->HasLine("Password updated")) << "the server took the change";
  EXPECT_TRUE(PasswordMatches("second pass", Settings().GetText(keys::Pass)));

  LogOut();
  LogInByEmail("walker@example.com", "first pass");
  ASSERT_TRUE(app.RunUntil([&] { return ErrorText() == "Password Incorrect Please Try Again"; }));
  Type("PasswordInput", "second pass");
  Press("ConfirmButton");
  Arrive(screens::MainMenu);
  EXPECT_EQ(Settings().GetText(keys::UserID), userId);
  EXPECT_EQ(Settings().GetInt(keys::AutoLogin), 1);
  EXPECT_FALSE(fake.logLines->Contains("second pass"));
  EXPECT_FALSE(fake.logLines->Contains(Settings().GetText(keys::Token)));
}

TEST_F(ServerSessionTest, AppleRegistrationThenAppleLoginWithATokenTheServerTrusts) {
  UseSimulatedApple({"000777.feed.0001", "appleby@example.com", {"Ada", "", "Appleby"}});
  Open(screens::Register);
  Press("AppleButton");
  Arrive(screens::RegisteComplete);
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
  EXPECT_EQ(Settings().GetText(keys::Name), "Ada");
  EXPECT_FALSE(Settings().GetText(keys::Token).empty());
}

}  // namespace
}  // namespace brisk::app::accounts
