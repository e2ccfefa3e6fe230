// The loading screen lifts once both lists are ready, and the tracking prompt follows 10 seconds
// of scaled time later.

#include "app/core/FadeScreenScript.h"
#include "app/core/ScreenChrome.h"
#include "support/app/AppHarness.h"

namespace brisk::app {
namespace {

// Drives the loading cover of a bare test screen through the two flags a menu would set. The build
// callback in SetUp fills chrome, so the screen has to be registered and loaded before a test
// touches those pointers. The tests then set flags on the fade script, run frames and read the
// result back as the cover's alpha and the prompt's visibility.
class FadeScreenScriptTest : public test::AppTest {
 protected:
  void SetUp() override {
    RegisterScreen("Loading", [this](AppContext& ctx) {
      ScreenChromeOptions options;
      options.loadingScreen = true;
      chrome = BeginScreen(ctx.Engine(), options);
    });
    ASSERT_TRUE(App().LoadScreen("Loading"));
    RunFrames(2);
  }

  float LoadingAlpha() const { return chrome.loadingScreen->GetComponent<engine::FadeGroup>()->alpha; }
  bool PromptShown() const { return chrome.trackingPrompt->ActiveInHierarchy(); }

  ScreenChrome chrome;
};

TEST_F(FadeScreenScriptTest, CoversUntilBothFlagsThenLifts) {
  RunFrames(60);
  EXPECT_EQ(LoadingAlpha(), 1.0f);
  chrome.fadeScreen->IsOpenCompReady = true;
  RunFrames(60);
  // One flag alone changes nothing, however many frames pass; a check that accepted either flag
  // would fail here.
  EXPECT_FALSE(chrome.fadeScreen->IsLoaded());
  EXPECT_EQ(LoadingAlpha(), 1.0f);

  chrome.fadeScreen->IsActiveCompReady = true;
  RunFrame();
  EXPECT_TRUE(chrome.fadeScreen->IsLoaded());
  ASSERT_TRUE(RunUntil([&] { return LoadingAlpha() <= 0.0f; }));
  EXPECT_FALSE(chrome.loadingScreen->GetComponent<engine::FadeGroup>()->blocksRaycasts);
  EXPECT_EQ(chrome.loadingLabel->Text(), "Loading...");
}

TEST_F(FadeScreenScriptTest, TrackingPromptAfterTenScaledSeconds) {
  chrome.fadeScreen->IsOpenCompReady = true;
  chrome.fadeScreen->IsActiveCompReady = true;
  RunFrame();
  ASSERT_TRUE(chrome.fadeScreen->IsLoaded());

  RunSeconds(6.0f);
  // Time at scale 0 does not count towards the 10 seconds.
  App().GetTime().SetTimeScale(0.0f);
  RunSeconds(30.0f);
  EXPECT_FALSE(PromptShown());
  App().GetTime().SetTimeScale(1.0f);
  // 6.0 + 3.8 makes 9.8 scaled seconds, just short of 10, and the 0.4 that follows brings it to
  // 10.2.
  RunSeconds(3.8f);
  EXPECT_FALSE(PromptShown());
  RunSeconds(0.4f);
  EXPECT_TRUE(PromptShown());

  // Either answer closes it.
  Press("AllowTrackingButton");
  RunFrame();
  EXPECT_FALSE(PromptShown());
}

}  // namespace
}  // namespace brisk::app
