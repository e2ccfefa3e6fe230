// The screen fade: it clears on start and then lets input through, and it stands still while the
// time scale is 0, completing once time runs again.

#include "app/core/SceneReload.h"
#include "app/core/ScreenChrome.h"
#include "app/core/ScreenNames.h"
#include "app/core/Widgets.h"
#include "AppTestFixture.h"

namespace brisk::app {
namespace {

class SceneReloadTest : public testing::AppTest {
 protected:
  engine::FadeGroup& FadeGroupOnScreen() { return *app.Find("FadePanel")->GetComponent<engine::FadeGroup>(); }
};

TEST_F(SceneReloadTest, ClearsOnStartThenLetsPressesThrough) {
  ASSERT_TRUE(app.LoadScreen(screens::LandingScreen));
  app.RunFrames(12);
  engine::FadeGroup& fade = FadeGroupOnScreen();
  EXPECT_GT(fade.alpha, 0.0f);
  EXPECT_LT(fade.alpha, 1.0f);
  EXPECT_TRUE(fade.blocksRaycasts);

  app.RunFrames(30);
  EXPECT_EQ(fade.alpha, 0.0f);
  EXPECT_FALSE(fade.blocksRaycasts);
  EXPECT_TRUE(app.Find("FadePanel") != nullptr) << "the clear panel stays shown";
  ASSERT_TRUE(app.GetInput().Press(*app.Find("LoginButton")));
  ASSERT_TRUE(RunUntil([&] { return app.CurrentScreen() == screens::Login; }));
}

TEST_F(SceneReloadTest, FadeFrozenAtTimeScaleZeroCompletesAfterward) {
  ASSERT_TRUE(app.LoadScreen(screens::LandingScreen));
  app.RunFrames(60);
  app.Find("SceneManager")->GetComponent<LoadScene>()->Loadscene(std::string(screens::Register));
  app.RunFrames(6);
  app.GetTime().SetTimeScale(0.0f);
  app.RunFrame();
  const float frozenAt = FadeGroupOnScreen().alpha;
  EXPECT_GT(frozenAt, 0.0f);

  app.RunFrames(600);
  EXPECT_EQ(FadeGroupOnScreen().alpha, frozenAt);
  EXPECT_EQ(app.CurrentScreen(), screens::LandingScreen);

  app.GetTime().SetTimeScale(1.0f);
  ASSERT_TRUE(RunUntil([&] { return app.CurrentScreen() == screens::Register; }));
}

TEST_F(SceneReloadTest, WithoutFadeOnStartTheScreenStaysDark) {
  RegisterAppScreen(context, "Dark", [](AppContext& ctx) {
    ScreenChromeOptions options;
    options.fadeOnStart = false;
    BeginScreen(ctx.Engine(), options);
  });
  ASSERT_TRUE(app.LoadScreen("Dark"));
  app.RunFrames(120);
  EXPECT_EQ(FadeGroupOnScreen().alpha, 1.0f);
  EXPECT_TRUE(FadeGroupOnScreen().blocksRaycasts);
}

}  // namespace
}  // namespace brisk::app
