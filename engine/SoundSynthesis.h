#pragma once
// The game's sounds, made in code rather than recorded: each effect is a few tones with a quick
// attack and an exponential fade, written as signed 16-bit mono samples.

#include <cstdint>
#include <vector>

#include "engine/Sound.h"

namespace brisk::engine {

// `effect` at `sampleRate` samples a second (8000 to 192000): under half a second of samples, the
// loudest a little under full scale.
std::vector<std::int16_t> SynthesizeSound(SoundEffect effect, int sampleRate);

}  // namespace brisk::engine
