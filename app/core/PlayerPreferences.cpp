/*
 * Reads and writes the sound and motion choices as integers in the settings store, and gates sound
 * effects on the first.
 */
#include "app/core/PlayerPreferences.h"

#include "app/core/AppContext.h"
#include "app/core/SettingsKeys.h"

namespace brisk::app {

bool SoundIsOn(const AppContext& context) {
  // A missing key counts as on, so the key is checked before its value.
  return !context.Settings().HasKey(keys::SoundOn) || context.Settings().GetInt(keys::SoundOn) != 0;
}

void SetSoundOn(const AppContext& context, bool on) { context.Settings().SetInt(keys::SoundOn, on ? 1 : 0); }

// Only 1 counts, which is what SetMotionReduced stores for true.
bool MotionIsReduced(const AppContext& context) { return context.Settings().GetInt(keys::ReduceMotion) == 1; }

void SetMotionReduced(const AppContext& context, bool reduced) {
  context.Settings().SetInt(keys::ReduceMotion, reduced ? 1 : 0);
}

void PlaySound(const AppContext& context, engine::SoundEffect effect) {
  if (SoundIsOn(context)) context.Engine().GetSound().Play(effect);
}

}  // namespace brisk::app
