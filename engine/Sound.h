#pragma once
// The game's short sounds and where they go. The application plays them through one Sound: silent
// unless a sound output was installed (SdlMixerSound.h), so headless runs and tests make no noise.
// Tests install one of their own to count what was played.

#include <array>
#include <string_view>

namespace brisk::engine {

enum class SoundEffect { kPegHit, kLanding, kClaim, kWin, kPurchase };

inline constexpr std::array kSoundEffects{SoundEffect::kPegHit, SoundEffect::kLanding, SoundEffect::kClaim,
                                          SoundEffect::kWin, SoundEffect::kPurchase};

// A short lower-case name ("peg hit"), for logs and test output.
std::string_view SoundEffectName(SoundEffect effect);

class Sound {
 public:
  virtual ~Sound() = default;
  // Starts `effect` at once, over whatever else is playing; returns without waiting for it.
  virtual void Play(SoundEffect effect) = 0;
};

// Plays nothing.
class SilentSound final : public Sound {
 public:
  void Play(SoundEffect) override {}
};

}  // namespace brisk::engine
