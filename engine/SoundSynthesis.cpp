#include "engine/SoundSynthesis.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

namespace brisk::engine {
namespace {

// One sine tone: starts `start` seconds in, lasts `length`, fades by `decay` per second.
struct Tone {
  float start = 0.0f;
  float length = 0.0f;
  float frequency = 0.0f;
  float loudness = 0.0f;  // 0..1 of full scale
  float decay = 0.0f;
};

// A peg is a short high tick, a landing a low thud, a claim two rising notes, a win a major
// arpeggio and a purchase a bright two-note chime.
constexpr Tone kPegHit[] = {{0.0f, 0.05f, 1760.0f, 0.35f, 60.0f}};
constexpr Tone kLanding[] = {{0.0f, 0.16f, 150.0f, 0.8f, 22.0f}, {0.0f, 0.08f, 300.0f, 0.3f, 40.0f}};
constexpr Tone kClaim[] = {{0.0f, 0.12f, 880.0f, 0.5f, 14.0f}, {0.09f, 0.18f, 1318.5f, 0.5f, 12.0f}};
constexpr Tone kWin[] = {{0.0f, 0.14f, 523.25f, 0.45f, 8.0f},
                         {0.1f, 0.14f, 659.25f, 0.45f, 8.0f},
                         {0.2f, 0.14f, 783.99f, 0.45f, 8.0f},
                         {0.3f, 0.16f, 1046.5f, 0.5f, 7.0f}};
constexpr Tone kPurchase[] = {{0.0f, 0.2f, 1046.5f, 0.4f, 10.0f}, {0.06f, 0.24f, 1568.0f, 0.35f, 10.0f}};

std::span<const Tone> TonesOf(SoundEffect effect) {
  switch (effect) {
    case SoundEffect::kPegHit:
      return kPegHit;
    case SoundEffect::kLanding:
      return kLanding;
    case SoundEffect::kClaim:
      return kClaim;
    case SoundEffect::kWin:
      return kWin;
    case SoundEffect::kPurchase:
      return kPurchase;
  }
  return {};
}

// A 3 ms attack: a tone that starts at full height clicks.
constexpr float kAttackSeconds = 0.003f;
constexpr float kHeadroom = 0.9f;

}  // namespace

std::vector<std::int16_t> SynthesizeSound(SoundEffect effect, int sampleRate) {
  const std::span<const Tone> tones = TonesOf(effect);
  const float rate = static_cast<float>(std::clamp(sampleRate, 8000, 192000));
  float end = 0.0f;
  for (const Tone& tone : tones) end = std::max(end, tone.start + tone.length);
  std::vector<float> mix(static_cast<std::size_t>(std::ceil(end * rate)), 0.0f);
  for (const Tone& tone : tones) {
    const auto first = static_cast<std::size_t>(tone.start * rate);
    const auto count = static_cast<std::size_t>(tone.length * rate);
    for (std::size_t i = 0; i < count && first + i < mix.size(); ++i) {
      const float t = static_cast<float>(i) / rate;
      const float envelope = std::min(1.0f, t / kAttackSeconds) * std::exp(-tone.decay * t) *
                             // The last 10 ms taper to nothing, so the cut is silent too.
                             std::min(1.0f, (tone.length - t) / 0.01f);
      mix[first + i] += tone.loudness * envelope * std::sin(2.0f * std::numbers::pi_v<float> * tone.frequency * t);
    }
  }
  float peak = 0.0f;
  for (const float sample : mix) peak = std::max(peak, std::abs(sample));
  const float gain = peak > kHeadroom ? kHeadroom / peak : 1.0f;
  std::vector<std::int16_t> samples(mix.size());
  std::transform(mix.begin(), mix.end(), samples.begin(),
                 [gain](float sample) { return static_cast<std::int16_t>(std::lround(sample * gain * 32767.0f)); });
  return samples;
}

}  // namespace brisk::engine
