// The start screen routes a logged-in player to the main menu at once and keeps everyone else.

#include <optional>

#include "app/core/AutoLoginManager.h"
#include "app/core/ScreenNames.h"
#include "app/core/SettingsKeys.h"
#include "support/TableCase.h"
#include "support/app/AppHarness.h"

namespace brisk::app {
namespace {

TEST(StartupRoutingTest, RoutesOnAutoLogin) {
  const struct {
    std::optional<int> autoLogin;  // nullopt: the key was never written
    std::string_view expectedScreen;
  } cases[] = {
      {std::nullopt, screens::LandingScreen}, {0, screens::LandingScreen}, {1, screens::MainMenu},
      {2, screens::LandingScreen},            {-1, screens::LandingScreen},
  };
  for (const auto& routing : cases) {
    const test::TableCase row(routing.autoLogin);
    test::AppHarness harness;
    if (routing.autoLogin) harness.Settings().SetInt(keys::AutoLogin, *routing.autoLogin);
    // Old totals do not count as being logged in.
    harness.Settings().SetText(keys::TicketTotal, "7");

    ASSERT_TRUE(harness.App().LoadScreen(screens::LandingScreen));
    harness.RunFrames(3);

    EXPECT_EQ(harness.App().CurrentScreen(), routing.expectedScreen);
    if (routing.expectedScreen == screens::LandingScreen) {
      auto* manager = harness.App().FindComponent<AutoLoginManager>();
      ASSERT_NE(manager, nullptr);
      EXPECT_EQ(manager->AutoLogin, routing.autoLogin.value_or(0));
      EXPECT_NE(manager->SceneChange, nullptr);
      EXPECT_NE(harness.App().Find("RegisterButton"), nullptr);
      EXPECT_NE(harness.App().Find("LoginButton"), nullptr);
    }
  }
}

class StartupFlagKindTest : public test::AppTest {};

TEST_F(StartupFlagKindTest, TextOneIsNotTheIntegerFlag) {
  // The flag is an integer key: text "1" under it is a different value and reads as 0.
  Settings().SetText(keys::AutoLogin, "1");
  ASSERT_TRUE(App().LoadScreen(screens::LandingScreen));
  RunFrames(3);
  EXPECT_EQ(App().CurrentScreen(), screens::LandingScreen);
}

}  // namespace
}  // namespace brisk::app
