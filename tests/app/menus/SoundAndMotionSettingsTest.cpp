// The settings' sound and motion choices: sound starts on and motion full, each toggle stores the
// player's choice as it is pressed, and the screen shows the stored choice when opened again.

#include <gtest/gtest.h>

#include "app/core/PlayerPreferences.h"
#include "app/core/ScreenNames.h"
#include "app/core/SettingsKeys.h"
#include "engine/Toggle.h"
#include "support/app/AppHarness.h"

namespace brisk::app::menus {
namespace {

class SoundAndMotionSettingsTest : public test::AppTest {
 protected:
  void OpenSettings() {
    LogIn("7", "Wanda", "walker@example.com", "token");
    Open(screens::SettingsScene);
  }
  bool On(std::string_view toggle) { return Control<engine::Toggle>(toggle).IsOn(); }
};

TEST_F(SoundAndMotionSettingsTest, EachToggleStoresThePlayersChoiceAndShowsItAgain) {
  OpenSettings();
  EXPECT_TRUE(On("SoundToggle")) << "sound is on until turned off";
  EXPECT_FALSE(On("ReduceMotionToggle"));
  EXPECT_TRUE(SoundIsOn(Context()));
  EXPECT_FALSE(MotionIsReduced(Context()));

  Press("SoundToggle");
  Press("ReduceMotionToggle");
  EXPECT_EQ(Settings().GetInt(keys::SoundOn), 0);
  EXPECT_EQ(Settings().GetInt(keys::ReduceMotion), 1);
  EXPECT_FALSE(SoundIsOn(Context()));
  EXPECT_TRUE(MotionIsReduced(Context()));

  Open(screens::MainMenu);
  OpenSettings();
  EXPECT_FALSE(On("SoundToggle"));
  EXPECT_TRUE(On("ReduceMotionToggle"));
  Press("SoundToggle");
  EXPECT_TRUE(SoundIsOn(Context()));
}

}  // namespace
}  // namespace brisk::app::menus
