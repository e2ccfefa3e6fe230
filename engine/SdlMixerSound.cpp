#include "engine/SdlMixerSound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/SoundSynthesis.h"

namespace brisk::engine {
namespace {

constexpr int kSampleRate = 44100;
constexpr int kChannels = 1;
// Small enough that a peg's tick follows the hit within about 12 ms.
constexpr int kBufferSamples = 512;
// Pegs can tick over a landing and a chime.
constexpr int kMixingChannels = 8;

class SdlMixerSound final : public Sound {
 public:
  SdlMixerSound(int frequency, int channels) {
    for (const SoundEffect effect : kSoundEffects) {
      Effect& made = effects_[static_cast<std::size_t>(effect)];
      // Mix_QuickLoad_RAW takes samples in the device's own format: signed 16-bit, `channels` wide.
      for (const std::int16_t sample : SynthesizeSound(effect, frequency)) {
        made.samples.insert(made.samples.end(), static_cast<std::size_t>(channels), sample);
      }
      made.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(made.samples.data()),
                                     static_cast<Uint32>(made.samples.size() * sizeof(std::int16_t)));
    }
  }
  SdlMixerSound(const SdlMixerSound&) = delete;
  SdlMixerSound& operator=(const SdlMixerSound&) = delete;
  ~SdlMixerSound() override {
    Mix_HaltChannel(-1);
    for (Effect& effect : effects_) {
      if (effect.chunk != nullptr) Mix_FreeChunk(effect.chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  void Play(SoundEffect effect) override {
    Mix_Chunk* chunk = effects_[static_cast<std::size_t>(effect)].chunk;
    // With every channel busy the sound is dropped: a missed tick is better than a stall.
    if (chunk != nullptr) Mix_PlayChannel(-1, chunk, 0);
  }

 private:
  struct Effect {
    std::vector<std::int16_t> samples;  // the chunk plays from these
    Mix_Chunk* chunk = nullptr;
  };
  std::array<Effect, kSoundEffects.size()> effects_;
};

}  // namespace

std::unique_ptr<Sound> CreateSdlMixerSound(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  if (Mix_OpenAudio(kSampleRate, AUDIO_S16SYS, kChannels, kBufferSamples) != 0) {
    error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  // The device may have given another rate or channel count; the format is the one asked for.
  if (Mix_QuerySpec(&frequency, &format, &channels) == 0 || format != AUDIO_S16SYS || channels < 1) {
    error = "the audio device gave an unusable format";
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kMixingChannels);
  return std::make_unique<SdlMixerSound>(frequency, channels);
}

}  // namespace brisk::engine
