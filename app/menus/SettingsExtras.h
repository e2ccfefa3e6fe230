#pragma once
// The settings screen's notifications row, its three link buttons (terms, web site, support
// mail), with their controllers on `controllers`, and the text-size row.

#include "engine/GameObject.h"

namespace brisk::app {
class AppContext;
}

namespace brisk::app::menus {

// Builds the rows from `top` down (390 canvas units) under `root`, below the caller's section label.
void AddSettingsExtras(engine::GameObject& root, engine::GameObject& controllers, AppContext& context, float top);

}  // namespace brisk::app::menus
