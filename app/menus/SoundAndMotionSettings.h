#pragma once
// The settings screen's row of the player's sound and motion choices: "Sound" (the game's short
// sounds, on until turned off) and "Reduce motion" (popups, banners and rewards fade in place).

#include "engine/GameObject.h"

namespace brisk::app {
class AppContext;
}

namespace brisk::app::menus {

inline constexpr float kSoundAndMotionRowHeight = 84.0f;

// The toggles "SoundToggle" and "ReduceMotionToggle" side by side, `top` below `root`'s top; each
// stores the player's choice as it changes.
void AddSoundAndMotionSettings(engine::GameObject& root, AppContext& context, float top);

}  // namespace brisk::app::menus
