#pragma once
// The player's sound and motion choices from the settings screen, read where they take effect.

#include "engine/Sound.h"

namespace brisk::app {

class AppContext;

// Whether the game's sounds play: on unless the player turned them off.
bool SoundIsOn(const AppContext& context);
void SetSoundOn(const AppContext& context, bool on);
// Whether things that move should only fade instead: off unless the player asked for it.
bool MotionIsReduced(const AppContext& context);
void SetMotionReduced(const AppContext& context, bool reduced);

// Plays `effect` through the engine's sound output when the player has sound on; nothing when not.
void PlaySound(const AppContext& context, engine::SoundEffect effect);

}  // namespace brisk::app
