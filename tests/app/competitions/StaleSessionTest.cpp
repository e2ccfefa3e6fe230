// A session the server no longer accepts: the main menu forgets the player as logout does and opens
// the login screen with the e-mail filled in and the reason, instead of staying under its loading
// screen.

#include <gtest/gtest.h>

#include <string>

#include "app/core/ScreenNames.h"
#include "app/core/SessionRefusal.h"
#include "app/core/SettingsKeys.h"
#include "support/app/AppHarness.h"

namespace brisk::test {
namespace {

namespace keys = app::keys;

class StaleSessionTest : public AppTest {};

TEST_F(StaleSessionTest, TheMainMenuSendsThePlayerToLogInAgain) {
  ASSERT_TRUE(StartGameServer());
  ASSERT_TRUE(SignUp("stale.session@example.com"));
  Settings().SetInt(keys::AutoLogin, 1);
  Settings().SetText(keys::TicketTotal, "7");
  Settings().SetText(keys::Token, std::string(43, 'A'));  // a token the server never issued

  App().LoadScreen(app::screens::MainMenu);
  ASSERT_TRUE(ArrivesToLogInAgain("stale.session@example.com")) << LogText();
  EXPECT_TRUE(ShowsError());
  EXPECT_EQ(Settings().GetInt(keys::AutoLogin), 0);
  EXPECT_EQ(Settings().GetText(keys::UserID), "");
  EXPECT_EQ(Settings().GetText(keys::Token), "");
  EXPECT_EQ(Settings().GetText(keys::TicketTotal), "7") << "other keys stay";
}

}  // namespace
}  // namespace brisk::test
