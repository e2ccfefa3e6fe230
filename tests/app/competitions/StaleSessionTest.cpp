// A session the server no longer accepts: the main menu says "Please log in again", forgets the
// player as logout does and opens the start screen, instead of staying under its loading screen.

#include <gtest/gtest.h>

#include "DemoServer.h"
#include "MenuHarness.h"
#include "app/core/SessionRefusal.h"
#include "app/core/SettingsKeys.h"
#include "engine/Label.h"

namespace brisk::test {
namespace {

namespace keys = app::keys;

TEST(StaleSession, TheMainMenuSendsThePlayerToLogInAgain) {
  DemoServer server;
  ASSERT_TRUE(server.Started()) << server.Problem();
  MenuHarness menu(server.BaseUrl());
  ASSERT_TRUE(menu.SignUp("stale.session@example.com"));
  menu.Settings().SetInt(keys::AutoLogin, 1);
  menu.Settings().SetText(keys::TicketTotal, "7");
  menu.Settings().SetText(keys::Token, std::string(43, 'A'));  // a token the server never issued

  menu.OpenMenu();
  ASSERT_TRUE(menu.RunUntil([&] {
    auto* error = menu.Manager() ? menu.Manager()->ErrorText : nullptr;
    return error != nullptr && error->Text() == app::kLogInAgainMessage;
  }));
  EXPECT_FALSE(menu.Loading()->IsOpenCompReady);
  ASSERT_TRUE(menu.RunUntil([&] { return menu.App().CurrentScreen() == "LandingScreen"; }));
  EXPECT_EQ(menu.Settings().GetInt(keys::AutoLogin), 0);
  EXPECT_EQ(menu.Settings().GetText(keys::UserID), "");
  EXPECT_EQ(menu.Settings().GetText(keys::Token), "");
  EXPECT_EQ(menu.Settings().GetText(keys::TicketTotal), "7") << "other keys stay";
}

}  // namespace
}  // namespace brisk::test
