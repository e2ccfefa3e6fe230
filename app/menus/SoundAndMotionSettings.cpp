/*
 * Builds a row of two toggles that start from the player's stored preferences and write each
 * change straight back. The callbacks keep a reference to the context, so it must outlive the row.
 */
#include "app/menus/SoundAndMotionSettings.h"

#include "app/core/AppContext.h"
#include "app/core/PlayerPreferences.h"
#include "app/core/Widgets.h"
#include "engine/Toggle.h"

namespace brisk::app::menus {

void AddSoundAndMotionSettings(engine::GameObject& root, AppContext& context, float top) {
  engine::GameObject& row = root.AddChild("SoundAndMotionRow");
  widgets::PlaceRow(row.Rect(), top, kSoundAndMotionRowHeight);
  // The stored choice goes in as the starting state before the callback is attached, so building
  // the row stores nothing.
  engine::Toggle& sound = widgets::AddToggle(row, "SoundToggle", "Sound", SoundIsOn(context), 0.0f);
  widgets::PlaceColumn(sound.Rect(), 0, 2);
  sound.onValueChanged = [&context](bool on) { SetSoundOn(context, on); };
  engine::Toggle& motion =
      widgets::AddToggle(row, "ReduceMotionToggle", "Reduce motion", MotionIsReduced(context), 0.0f);
  widgets::PlaceColumn(motion.Rect(), 1, 2);
  motion.onValueChanged = [&context](bool reduced) { SetMotionReduced(context, reduced); };
}

}  // namespace brisk::app::menus
