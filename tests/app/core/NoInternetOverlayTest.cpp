// One no-internet overlay lives for the whole run; offline it shows on top of every screen,
// blocks input and freezes scaled time, and online again everything resumes.

#include "app/core/CheckInternetConnectionScript.h"
#include "app/core/NoInternetOverlay.h"
#include "app/core/PlaceholderScreen.h"
#include "app/core/SceneReload.h"
#include "app/core/ScreenNames.h"
#include "platform/Reachability.h"
#include "support/app/AppHarness.h"
#include "support/TableCase.h"

namespace brisk::app {
namespace {

using platform::Reachability;

class NoInternetOverlayTest : public test::AppTest {
 protected:
  void SetUp() override {
    RegisterScreen("Elsewhere", [](AppContext& ctx) { BuildPlaceholderScreen(ctx, "Elsewhere"); });
    ASSERT_TRUE(App().LoadScreen(screens::LandingScreen));
    overlay = &AddNoInternetOverlay(Context());
    RunFrames(2);
  }

  // True when the overlay's panel is what the pointer meets in the middle of the screen.
  bool PanelIsOnTop() {
    const engine::GameObject* hit = App().GetInput().HitTest({562.0f, 400.0f});
    for (; hit != nullptr; hit = hit->Parent()) {
      if (hit == overlay->ThisGB) return true;
    }
    return false;
  }

  CheckInternetConnectionScript* overlay = nullptr;
};

TEST_F(NoInternetOverlayTest, OneInstanceAcrossScreenChanges) {
  EXPECT_EQ(CheckInternetConnectionScript::instance, overlay);
  for (std::string_view screen : {std::string_view("Elsewhere"), screens::Login, screens::LandingScreen}) {
    const test::TableCase row(screen);
    ASSERT_TRUE(App().LoadScreen(screen));
    // A screen that makes an overlay of its own: the newcomer removes itself.
    AddNoInternetOverlay(Context());
    RunFrames(2);
    EXPECT_EQ(CheckInternetConnectionScript::instance, overlay);
    EXPECT_EQ(App().FindAll("NoInternetOverlay").size(), 1u);
  }
}

TEST_F(NoInternetOverlayTest, OfflineFreezesTimeAndBlocksEveryScreen) {
  SetReachability(Reachability::NotReachable);
  RunFrames(2);
  EXPECT_EQ(App().GetTime().TimeScale(), 0.0f);
  EXPECT_TRUE(overlay->ThisGB->ActiveInHierarchy());

  // A screen opened while offline is covered too, and its start fade stands still.
  ASSERT_TRUE(App().LoadScreen("Elsewhere"));
  RunFrames(30);
  EXPECT_TRUE(PanelIsOnTop());
  auto* fade = App().Find("FadePanel")->GetComponent<engine::FadeGroup>();
  EXPECT_EQ(fade->alpha, 1.0f);
  ASSERT_TRUE(App().GetInput().Press(*App().Find("BackButton")));
  RunFrames(60);
  EXPECT_EQ(App().CurrentScreen(), "Elsewhere") << "the press went through the overlay";

  // Carrier data counts as online: time runs, the panel goes, the fade completes.
  SetReachability(Reachability::ReachableViaCarrierData);
  RunFrames(2);
  EXPECT_EQ(App().GetTime().TimeScale(), 1.0f);
  EXPECT_FALSE(overlay->ThisGB->ActiveInHierarchy());
  ASSERT_TRUE(RunUntil([&] { return fade->alpha <= 0.0f; }));
  EXPECT_FALSE(PanelIsOnTop());
}

}  // namespace
}  // namespace brisk::app
