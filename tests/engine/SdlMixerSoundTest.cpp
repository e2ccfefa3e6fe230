// The SDL_mixer output on SDL's dummy audio driver, which takes the samples and plays them nowhere:
// it opens, plays every sound, even many at once, and closes again for the next one.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/SdlMixerSound.h"
#include "support/TableCase.h"

namespace brisk::engine {
namespace {

TEST(SdlMixerSound, OpensOnTheDummyDriverPlaysEverySoundAndClosesForTheNextOne) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  for (int opening = 0; opening < 2; ++opening) {
    const test::TableCase row("opening", opening);
    std::string error;
    std::unique_ptr<Sound> sound = CreateSdlMixerSound(error);
    ASSERT_NE(sound, nullptr) << error;
    // More at once than there are channels: the extra ones are dropped, nothing waits.
    for (int round = 0; round < 3; ++round) {
      for (const SoundEffect effect : kSoundEffects) sound->Play(effect);
    }
  }
}

}  // namespace
}  // namespace brisk::engine
