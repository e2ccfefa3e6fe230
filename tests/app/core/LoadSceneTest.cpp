// The screen switcher: the fade darkens, then the screen named last loads, exactly once.

#include <map>
#include <string>

#include "app/core/LoadScene.h"
#include "app/core/PlaceholderScreen.h"
#include "app/core/SceneReload.h"
#include "app/core/ScreenNames.h"
#include "AppTestFixture.h"

namespace brisk::app {
namespace {

class LoadSceneTest : public testing::AppTest {
 protected:
  void SetUp() override {
    for (std::string name : {"First", "Second"}) {
      RegisterAppScreen(context, name, [this, name](AppContext& ctx) {
        ++builds[name];
        BuildPlaceholderScreen(ctx, name);
      });
    }
    ASSERT_TRUE(app.LoadScreen(screens::LandingScreen));
    app.RunFrames(60);
    switcher = app.Find("SceneManager")->GetComponent<LoadScene>();
    ASSERT_NE(switcher, nullptr);
  }

  std::map<std::string, int> builds;
  LoadScene* switcher = nullptr;
};

TEST_F(LoadSceneTest, TwoCallsOpenTheSecondScreenOnce) {
  switcher->Loadscene("First");
  app.RunFrames(5);
  switcher->Loadscene("Second");
  EXPECT_EQ(app.CurrentScreen(), screens::LandingScreen) << "a fade comes before the load";

  // The second call starts the darkening again from clear, at the fade's own speed.
  std::int64_t frames = 0;
  ASSERT_TRUE(RunUntil([&] { return ++frames, app.CurrentScreen() != screens::LandingScreen; }));
  EXPECT_EQ(app.CurrentScreen(), "Second");
  EXPECT_NEAR(static_cast<double>(frames), 25.0, 2.0);
  app.RunFrames(120);
  EXPECT_EQ(app.CurrentScreen(), "Second");
  EXPECT_EQ(builds["First"], 0);
  EXPECT_EQ(builds["Second"], 1);
}

TEST_F(LoadSceneTest, LoadsWhenTheFadeIsFullyDark) {
  auto* fade = app.Find("FadePanel")->GetComponent<engine::FadeGroup>();
  switcher->Loadscene("First");
  EXPECT_TRUE(fade->blocksRaycasts) << "a darkening fade takes the pointer";
  // theme speed 2.5: dark after 0.4 s, i.e. 24 frames; the load follows at the end of that frame.
  std::int64_t frames = 0;
  ASSERT_TRUE(RunUntil([&] { return ++frames, app.CurrentScreen() == "First"; }));
  EXPECT_NEAR(static_cast<double>(frames), 25.0, 2.0);
}

TEST_F(LoadSceneTest, GoToSceneLoadsWithoutAFade) {
  switcher->GoToScene("First");
  app.RunFrame();
  EXPECT_EQ(app.CurrentScreen(), "First");
}

TEST_F(LoadSceneTest, UnknownScreenLeavesTheScreenDark) {
  switcher->Loadscene("NoSuchScreen");
  app.RunFrames(120);
  EXPECT_EQ(app.CurrentScreen(), screens::LandingScreen);
  EXPECT_EQ(app.Find("FadePanel")->GetComponent<engine::FadeGroup>()->alpha, 1.0f);
}

}  // namespace
}  // namespace brisk::app
