#pragma once
// Sound through SDL_mixer: opens the audio device and makes every effect's samples once, at start
// (SoundSynthesis.h), so that playing one costs a channel and no work.

#include <memory>
#include <string>

#include "engine/Sound.h"

namespace brisk::engine {

// The device's sound output, or null with `error` when no audio device opens. Close it before SDL
// quits; one at a time.
std::unique_ptr<Sound> CreateSdlMixerSound(std::string& error);

}  // namespace brisk::engine
