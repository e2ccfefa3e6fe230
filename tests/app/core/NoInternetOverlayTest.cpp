// One no-internet overlay lives for the whole run; offline it shows on top of every screen,
// blocks input and freezes scaled time, and online again everything resumes.

#include "app/core/CheckInternetConnectionScript.h"
#include "app/core/NoInternetOverlay.h"
#include "app/core/PlaceholderScreen.h"
#include "app/core/SceneReload.h"
#include "app/core/ScreenNames.h"
#include "platform/Reachability.h"
#include "AppTestFixture.h"

namespace brisk::app {
namespace {

using platform::Reachability;

class NoInternetOverlayTest : public testing::AppTest {
 protected:
  void SetUp() override {
    RegisterAppScreen(context, "Elsewhere", [](AppContext& ctx) { BuildPlaceholderScreen(ctx, "Elsewhere"); });
    ASSERT_TRUE(app.LoadScreen(screens::LandingScreen));
    overlay = &AddNoInternetOverlay(context);
    app.RunFrames(2);
  }

  void SetReachability(Reachability state) { fake.reachability->Force(state); }

  // True when the overlay's panel is what the pointer meets in the middle of the screen.
  bool PanelIsOnTop() {
    const engine::GameObject* hit = app.GetInput().HitTest({562.0f, 400.0f});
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
    ASSERT_TRUE(app.LoadScreen(screen)) << screen;
    // A screen that makes an overlay of its own: the newcomer removes itself.
    AddNoInternetOverlay(context);
    app.RunFrames(2);
    EXPECT_EQ(CheckInternetConnectionScript::instance, overlay) << screen;
    EXPECT_EQ(app.FindAll("NoInternetOverlay").size(), 1u) << screen;
  }
}

TEST_F(NoInternetOverlayTest, OfflineFreezesTimeAndBlocksEveryScreen) {
  SetReachability(Reachability::NotReachable);
  app.RunFrames(2);
  EXPECT_EQ(app.GetTime().TimeScale(), 0.0f);
  EXPECT_TRUE(overlay->ThisGB->ActiveInHierarchy());

  // A screen opened while offline is covered too, and its start fade stands still.
  ASSERT_TRUE(app.LoadScreen("Elsewhere"));
  app.RunFrames(30);
  EXPECT_TRUE(PanelIsOnTop());
  auto* fade = app.Find("FadePanel")->GetComponent<engine::FadeGroup>();
  EXPECT_EQ(fade->alpha, 1.0f);
  ASSERT_TRUE(app.GetInput().Press(*app.Find("BackButton")));
  app.RunFrames(60);
  EXPECT_EQ(app.CurrentScreen(), "Elsewhere") << "the press went through the overlay";

  // Carrier data counts as online: time runs, the panel goes, the fade completes.
  SetReachability(Reachability::ReachableViaCarrierData);
  app.RunFrames(2);
  EXPECT_EQ(app.GetTime().TimeScale(), 1.0f);
  EXPECT_FALSE(overlay->ThisGB->ActiveInHierarchy());
  ASSERT_TRUE(RunUntil([&] { return fade->alpha <= 0.0f; }));
  EXPECT_FALSE(PanelIsOnTop());
}

}  // namespace
}  // namespace brisk::app
