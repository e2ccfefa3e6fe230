// The screen switcher: the fade darkens, then the screen named last loads, exactly once.

#include <map>
#include <string>

#include "app/core/LoadScene.h"
#include "app/core/PlaceholderScreen.h"
#include "app/core/SceneReload.h"
#include "app/core/ScreenNames.h"
#include "support/app/AppHarness.h"

namespace brisk::app {
namespace {

class LoadSceneTest : public test::AppTest {
 protected:
  void SetUp() override {
    for (std::string name : {"First", "Second"}) {
      RegisterScreen(name, [this, name](AppContext& ctx) {
        ++builds[name];
        BuildPlaceholderScreen(ctx, name);
      });
    }
    ASSERT_TRUE(App().LoadScreen(screens::LandingScreen));
    RunFrames(60);
    switcher = App().Find("SceneManager")->GetComponent<LoadScene>();
    ASSERT_NE(switcher, nullptr);
  }

  std::map<std::string, int> builds;
  LoadScene* switcher = nullptr;
};

TEST_F(LoadSceneTest, TwoCallsOpenTheSecondScreenOnce) {
  switcher->Loadscene("First");
  RunFrames(5);
  switcher->Loadscene("Second");
  EXPECT_EQ(App().CurrentScreen(), screens::LandingScreen) << "a fade comes before the load";

  // The second call starts the darkening again from clear, at the fade's own speed.
  std::int64_t frames = 0;
  ASSERT_TRUE(RunUntil([&] { return ++frames, App().CurrentScreen() != screens::LandingScreen; }));
  EXPECT_EQ(App().CurrentScreen(), "Second");
  EXPECT_NEAR(static_cast<double>(frames), 25.0, 2.0);
  RunFrames(120);
  EXPECT_EQ(App().CurrentScreen(), "Second");
  EXPECT_EQ(builds["First"], 0);
  EXPECT_EQ(builds["Second"], 1);
}

TEST_F(LoadSceneTest, LoadsWhenTheFadeIsFullyDark) {
  auto* fade = App().Find("FadePanel")->GetComponent<engine::FadeGroup>();
  switcher->Loadscene("First");
  EXPECT_TRUE(fade->blocksRaycasts) << "a darkening fade takes the pointer";
  // theme speed 2.5: dark after 0.4 s, i.e. 24 frames; the load follows at the end of that frame.
  std::int64_t frames = 0;
  ASSERT_TRUE(RunUntil([&] { return ++frames, App().CurrentScreen() == "First"; }));
  EXPECT_NEAR(static_cast<double>(frames), 25.0, 2.0);
}

TEST_F(LoadSceneTest, GoToSceneLoadsWithoutAFade) {
  switcher->GoToScene("First");
  RunFrame();
  EXPECT_EQ(App().CurrentScreen(), "First");
}

TEST_F(LoadSceneTest, UnknownScreenLeavesTheScreenDark) {
  switcher->Loadscene("NoSuchScreen");
  RunFrames(120);
  EXPECT_EQ(App().CurrentScreen(), screens::LandingScreen);
  EXPECT_EQ(App().Find("FadePanel")->GetComponent<engine::FadeGroup>()->alpha, 1.0f);
}

}  // namespace
}  // namespace brisk::app
