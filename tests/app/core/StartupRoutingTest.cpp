// The start screen routes a logged-in player to the main menu at once and keeps everyone else.

#include <optional>

#include "app/core/AutoLoginManager.h"
#include "app/core/ScreenNames.h"
#include "app/core/SettingsKeys.h"
#include "AppTestFixture.h"

namespace brisk::app {
namespace {

struct RoutingCase {
  std::optional<int> autoLogin;  // nullopt: the key was never written
  std::string_view expectedScreen;
};

class StartupRoutingTest : public testing::AppTest, public ::testing::WithParamInterface<RoutingCase> {};

TEST_P(StartupRoutingTest, RoutesOnAutoLogin) {
  const RoutingCase& routing = GetParam();
  if (routing.autoLogin) context.Settings().SetInt(keys::AutoLogin, *routing.autoLogin);
  // Old totals do not count as being logged in.
  context.Settings().SetText(keys::TicketTotal, "7");

  ASSERT_TRUE(app.LoadScreen(screens::LandingScreen));
  app.RunFrames(3);

  EXPECT_EQ(app.CurrentScreen(), routing.expectedScreen);
  if (routing.expectedScreen == screens::LandingScreen) {
    auto* manager = app.FindComponent<AutoLoginManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->AutoLogin, routing.autoLogin.value_or(0));
    EXPECT_NE(manager->SceneChange, nullptr);
    EXPECT_NE(app.Find("RegisterButton"), nullptr);
    EXPECT_NE(app.Find("LoginButton"), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(AutoLoginValues, StartupRoutingTest,
                         ::testing::Values(RoutingCase{std::nullopt, screens::LandingScreen},
                                           RoutingCase{0, screens::LandingScreen},
                                           RoutingCase{1, screens::MainMenu},
                                           RoutingCase{2, screens::LandingScreen},
                                           RoutingCase{-1, screens::LandingScreen}),
                         [](const auto& param) -> std::string {
                           if (!param.param.autoLogin) return "missing";
                           const int value = *param.param.autoLogin;
                           return value < 0 ? "minus" + std::to_string(-value) : std::to_string(value);
                         });

class StartupFlagKindTest : public testing::AppTest {};

TEST_F(StartupFlagKindTest, TextOneIsNotTheIntegerFlag) {
  // The flag is an integer key: text "1" under it is a different value and reads as 0.
  context.Settings().SetText(keys::AutoLogin, "1");
  ASSERT_TRUE(app.LoadScreen(screens::LandingScreen));
  app.RunFrames(3);
  EXPECT_EQ(app.CurrentScreen(), screens::LandingScreen);
}

}  // namespace
}  // namespace brisk::app
