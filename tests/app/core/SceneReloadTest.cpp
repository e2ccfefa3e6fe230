// The screen fade: it clears on start and then lets input through, and it stands still while the
// time scale is 0, completing once time runs again.

#include "app/core/SceneReload.h"
#include "app/core/ScreenChrome.h"
#include "app/core/ScreenNames.h"
#include "app/core/Widgets.h"
#include "support/app/AppHarness.h"

namespace brisk::app {
namespace {

class SceneReloadTest : public test::AppTest {
 protected:
  // Finds the panel anew on each call, so the result is the fade of the screen shown at that
  // moment. Neither lookup is checked for null: a screen with a FadePanel must be loaded first.
  engine::FadeGroup& FadeGroupOnScreen() { return *App().Find("FadePanel")->GetComponent<engine::FadeGroup>(); }
};

TEST_F(SceneReloadTest, ClearsOnStartThenLetsPressesThrough) {
  ASSERT_TRUE(App().LoadScreen(screens::LandingScreen));
  // Twelve frames stop partway through the clearing, where alpha is strictly between 0 and 1 and
  // presses are still blocked. The 30 frames after that take it to exactly 0.
  RunFrames(12);
  engine::FadeGroup& fade = FadeGroupOnScreen();
  EXPECT_GT(fade.alpha, 0.0f);
  EXPECT_LT(fade.alpha, 1.0f);
  EXPECT_TRUE(fade.blocksRaycasts);

  RunFrames(30);
  EXPECT_EQ(fade.alpha, 0.0f);
  EXPECT_FALSE(fade.blocksRaycasts);
  EXPECT_TRUE(App().Find("FadePanel") != nullptr) << "the clear panel stays shown";
  Press("LoginButton");
  ASSERT_TRUE(WaitForScreen(screens::Login));
}

TEST_F(SceneReloadTest, FadeFrozenAtTimeScaleZeroCompletesAfterward) {
  ASSERT_TRUE(App().LoadScreen(screens::LandingScreen));
  // The start fade has to finish first, so that the alpha read below belongs to the fade begun by
  // Loadscene.
  RunFrames(60);
  App().Find("SceneManager")->GetComponent<LoadScene>()->Loadscene(std::string(screens::Register));
  RunFrames(6);
  App().GetTime().SetTimeScale(0.0f);
  RunFrame();
  const float frozenAt = FadeGroupOnScreen().alpha;
  EXPECT_GT(frozenAt, 0.0f);

  // Far more frames than a fade needs, so one running on unscaled time would have ended and
  // changed the screen. The exact comparison allows not even one small step of alpha.
  RunFrames(600);
  EXPECT_EQ(FadeGroupOnScreen().alpha, frozenAt);
  EXPECT_EQ(App().CurrentScreen(), screens::LandingScreen);

  App().GetTime().SetTimeScale(1.0f);
  ASSERT_TRUE(WaitForScreen(screens::Register));
}

TEST_F(SceneReloadTest, WithoutFadeOnStartTheScreenStaysDark) {
  RegisterScreen("Dark", [](AppContext& ctx) {
    ScreenChromeOptions options;
    options.fadeOnStart = false;
    BeginScreen(ctx.Engine(), options);
  });
  ASSERT_TRUE(App().LoadScreen("Dark"));
  // The first test's screen is clear after 42 frames, so 120 rule out a fade that is merely late.
  RunFrames(120);
  EXPECT_EQ(FadeGroupOnScreen().alpha, 1.0f);
  EXPECT_TRUE(FadeGroupOnScreen().blocksRaycasts);
}

}  // namespace
}  // namespace brisk::app
