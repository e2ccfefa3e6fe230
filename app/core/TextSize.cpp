/*
 * Turns the player's text size from a percentage into the engine's scale, at start-up and again
 * when a new step is picked, so 125 becomes 1.25.
 */
#include "app/core/TextSize.h"

#include <algorithm>
#include <cassert>

#include "app/core/AppContext.h"
#include "app/core/SettingsKeys.h"

namespace brisk::app {

std::vector<float> TextScales() {
  std::vector<float> scales;
  for (const int percent : kTextSizes) scales.push_back(static_cast<float>(percent) / 100.0f);
  return scales;
}

bool IsTextSize(int percent) { return std::find(kTextSizes.begin(), kTextSizes.end(), percent) != kTextSizes.end(); }

int StoredTextSize(const platform::SettingsStore& settings) {
  const int stored = settings.GetInt(keys::TextSize);
  // Any number outside the offered steps, such as 0 or 110, gives 100, the front of kTextSizes.
  return IsTextSize(stored) ? stored : kTextSizes.front();
}

void SetTextSize(AppContext& context, int percent) {
  assert(IsTextSize(percent));
  context.Settings().SetInt(keys::TextSize, percent);
  context.Engine().SetTextScale(static_cast<float>(percent) / 100.0f);
}

void ApplyStoredTextSize(AppContext& context) {
  context.Engine().SetTextScale(static_cast<float>(StoredTextSize(context.Settings())) / 100.0f);
}

}  // namespace brisk::app
