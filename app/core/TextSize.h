#pragma once
// The player's text size: one of a few steps over the theme's type scale, kept in the settings
// and handed to the engine, which grows every label's text by it where its rectangle has room.

#include <array>
#include <vector>

namespace brisk::platform {
class SettingsStore;
}

namespace brisk::app {

class AppContext;

// The steps offered, in percent of the theme's sizes; the first is the default.
inline constexpr std::array<int, 3> kTextSizes{100, 125, 150};

// The offered steps as the engine's text scales (1 = 100%).
std::vector<float> TextScales();
// Whether `percent` is one of kTextSizes.
bool IsTextSize(int percent);
// The stored step in percent; the default when none is stored or the stored one is not offered.
int StoredTextSize(const platform::SettingsStore& settings);
// Stores `percent` (one of kTextSizes) and applies it from the next frame drawn.
void SetTextSize(AppContext& context, int percent);
// Applies the stored step to the engine (at start-up).
void ApplyStoredTextSize(AppContext& context);

}  // namespace brisk::app
