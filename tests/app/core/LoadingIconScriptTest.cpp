// The loading icon turns by speed x scaled frame time and stands still at time scale 0.

#include "app/core/LoadingIconScript.h"
#include "app/core/Widgets.h"
#include "support/app/AppHarness.h"

namespace brisk::app {
namespace {

class LoadingIconScriptTest : public test::AppTest {};

TEST_F(LoadingIconScriptTest, TurnsWithScaledTime) {
  engine::GameObject& root = App().CreateObject("Root");
  engine::GameObject& icon = widgets::AddLoadingIcon(root, "Icon", 0.0f);
  icon.GetComponent<LoadingIconScript>()->speed = 90.0f;
  RunFrame();  // set-up frame
  const float start = icon.Rect().rotation;
  RunSeconds(1.0f);
  EXPECT_NEAR(icon.Rect().rotation - start, 90.0f, 2.0f);

  App().GetTime().SetTimeScale(0.0f);
  RunFrame();
  const float frozen = icon.Rect().rotation;
  RunSeconds(1.0f);
  EXPECT_EQ(icon.Rect().rotation, frozen);
}

}  // namespace
}  // namespace brisk::app
