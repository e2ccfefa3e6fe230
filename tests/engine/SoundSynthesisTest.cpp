// The game's sounds made in code: each is short, audible, never clipped, and starts and ends in
// silence so that it does not click; a rate is honoured whatever the device picked.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "engine/SoundSynthesis.h"
#include "support/TableCase.h"

namespace brisk::engine {
namespace {

int Peak(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t count) {
  int peak = 0;
  for (std::size_t i = from; i < from + count && i < samples.size(); ++i) peak = std::max(peak, std::abs(int{samples[i]}));
  return peak;
}

TEST(SoundSynthesis, EverySoundIsShortAudibleUnclippedAndStartsAndEndsInSilence) {
  std::set<std::size_t> lengths;
  for (const int rate : {22050, 44100, 48000}) {
    for (const SoundEffect effect : kSoundEffects) {
      const test::TableCase row(SoundEffectName(effect), rate);
      const std::vector<std::int16_t> samples = SynthesizeSound(effect, rate);
      ASSERT_FALSE(samples.empty());
      EXPECT_LT(samples.size(), static_cast<std::size_t>(rate / 2));
      const int peak = Peak(samples, 0, samples.size());
      EXPECT_GT(peak, 32767 / 4);
      EXPECT_LE(peak, 32767 * 9 / 10 + 1);
      EXPECT_LT(std::abs(int{samples.front()}), 200);
      EXPECT_LT(Peak(samples, samples.size() - 4, 4), 600);
      if (rate == 44100) lengths.insert(samples.size());
    }
  }
  // Five sounds a player can tell apart, if only by their length.
  EXPECT_EQ(lengths.size(), kSoundEffects.size());
}

}  // namespace
}  // namespace brisk::engine
