// The loading screen lifts once both lists are ready, and the tracking prompt follows 10 seconds
// of scaled time later, the first time only: the platform keeps the answer.

#include "app/core/FadeScreenScript.h"

#include <memory>
#include <optional>

#include "app/core/ScreenChrome.h"
#include "platform/Permission.h"
#include "support/TableCase.h"
#include "support/app/AppHarness.h"

namespace brisk::app {
namespace {

class FadeScreenScriptTest : public test::AppTest {
 protected:
  void SetUp() override {
    RegisterScreen("Loading", [this](AppContext& ctx) {
      ScreenChromeOptions options;
      options.loadingScreen = true;
      options.tracking = ctx.Platform().tracking.get();
      chrome = BeginScreen(ctx.Engine(), options);
    });
    ASSERT_TRUE(App().LoadScreen("Loading"));
    RunFrames(2);
  }
  // Both lists report ready, and the 10 seconds pass.
  void LiftAndWait() {
    chrome.fadeScreen->IsOpenCompReady = true;
    chrome.fadeScreen->IsActiveCompReady = true;
    RunFrame();
    RunSeconds(10.2f);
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
  RunSeconds(3.8f);
  EXPECT_FALSE(PromptShown());
  RunSeconds(0.4f);
  EXPECT_TRUE(PromptShown());

  Press("AllowTrackingButton");
  RunFrame();
  EXPECT_FALSE(PromptShown());
  EXPECT_EQ(Platform().tracking->Answer(), std::optional<bool>(true));
}

// Asked on every visit, the permission shows one prompt: the platform answers later asks at once.
TEST_F(FadeScreenScriptTest, APermissionAskedTwiceShowsOnePrompt) {
  for (const char* answer : {"AllowTrackingButton", "DeclineTrackingButton"}) {
    const test::TableCase row(answer);
    // A phone that was never asked.
    Platform().tracking = std::make_unique<platform::Permission>("Tracking permission", "", *Platform().log);
    ASSERT_TRUE(App().LoadScreen("Loading"));
    RunFrames(2);
    LiftAndWait();
    ASSERT_TRUE(PromptShown());
    Press(answer);
    EXPECT_FALSE(PromptShown());

    ASSERT_TRUE(App().LoadScreen("Loading"));  // the next visit
    RunFrames(2);
    LiftAndWait();
    RunSeconds(20.0f);
    EXPECT_FALSE(PromptShown());
  }
}

// A prompt left unanswered with its screen comes back on the next visit; one that falls due while
// the player's finger is down waits until the finger lifts, so it never covers a control mid-press.
TEST_F(FadeScreenScriptTest, AnUnansweredPromptComesBackAndNeverArrivesMidPress) {
  LiftAndWait();
  ASSERT_TRUE(PromptShown());
  ASSERT_TRUE(App().LoadScreen("Loading"));
  RunFrames(2);
  chrome.fadeScreen->IsOpenCompReady = true;
  chrome.fadeScreen->IsActiveCompReady = true;
  RunFrame();
  RunSeconds(9.0f);
  App().GetInput().PushPointerDown({540.0f, 1200.0f});
  RunSeconds(3.0f);
  EXPECT_FALSE(PromptShown()) << "not while the finger is down";
  App().GetInput().PushPointerUp({540.0f, 1200.0f});
  RunFrames(2);
  EXPECT_TRUE(PromptShown());
}

}  // namespace
}  // namespace brisk::app
