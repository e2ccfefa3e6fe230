// The loading icon turns by speed x scaled frame time and stands still at time scale 0.

#include "app/core/LoadingIconScript.h"
#include "app/core/Widgets.h"
#include "AppTestFixture.h"

namespace brisk::app {
namespace {

class LoadingIconScriptTest : public testing::AppTest {};

TEST_F(LoadingIconScriptTest, TurnsWithScaledTime) {
  engine::GameObject& root = app.CreateObject("Root");
  engine::GameObject& icon = widgets::AddLoadingIcon(root, "Icon", 0.0f);
  icon.GetComponent<LoadingIconScript>()->speed = 90.0f;
  app.RunFrame();  // set-up frame
  const float start = icon.Rect().rotation;
  RunSeconds(1.0f);
  EXPECT_NEAR(icon.Rect().rotation - start, 90.0f, 2.0f);

  app.GetTime().SetTimeScale(0.0f);
  app.RunFrame();
  const float frozen = icon.Rect().rotation;
  RunSeconds(1.0f);
  EXPECT_EQ(icon.Rect().rotation, frozen);
}

}  // namespace
}  // namespace brisk::app
