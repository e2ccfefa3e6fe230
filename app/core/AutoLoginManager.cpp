/*
 * Reads the stored login flag at start-up and leaves for the main menu when it is exactly 1.
 */
#include "app/core/AutoLoginManager.h"

#include "app/core/ScreenNames.h"
#include "app/core/SettingsKeys.h"
#include "engine/Application.h"

namespace brisk::app {

void AutoLoginManager::Start() {
  AutoLogin = settings_.GetInt(keys::AutoLogin);
  if (AutoLogin == 1) App().LoadScreen(screens::MainMenu);
}

}  // namespace brisk::app
