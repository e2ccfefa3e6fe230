#pragma once
// The settings screen's notifications row, the sound and motion choices, its three link buttons
// (terms, web site, support mail), with their controllers on `controllers`, and the text-size row.

#include <string>

#include "engine/Button.h"
#include "engine/GameObject.h"

namespace brisk::app {
class AppContext;
}

namespace brisk::app::menus {

// The height of one row of the settings screen's small controls, in canvas units.
inline constexpr float kSettingsRowHeight = 110.0f;

// A glassy pill one row high with a small caption under `row`, which it fills until placed.
engine::Button& AddSmallPill(engine::GameObject& row, std::string name, std::string text);

// Builds the rows from `top` down (kSettingsExtrasHeight canvas units) under `root`, below the caller's section label.
inline constexpr float kSettingsExtrasHeight = 504.0f;
void AddSettingsExtras(engine::GameObject& root, engine::GameObject& controllers, AppContext& context, float top);

}  // namespace brisk::app::menus
