// The coin-drop replay on whatever a phone could send: any board version, seed and release point
// (the first twelve bytes, little-endian). Properties: a release the slide refuses replays to
// nothing; one it takes lands in one of the five slots, the same slot on a second replay.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "rules/CoinDropSimulation.h"

namespace {

using namespace brisk;

void Check(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
  }
}

template <class Number>
Number Take(const std::uint8_t*& data, std::size_t& size) {
  Number value{};
  const std::size_t count = size < sizeof(Number) ? size : sizeof(Number);
  std::memcpy(&value, data, count);
  data += count;
  size -= count;
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto version = Take<std::int32_t>(data, size);
  const auto seed = Take<std::uint32_t>(data, size);
  const auto releaseX = Take<std::int32_t>(data, size);
  const std::optional<int> slot = rules::ReplayCoinDrop(version, seed, releaseX);
  if (!rules::IsOnSlide(version, releaseX)) {
    Check(!slot.has_value(), "a release off the slide replays to nothing");
    return 0;
  }
  Check(slot.has_value(), "every release on the slide lands");
  Check(*slot >= 0 && *slot < rules::kCoinDropSlotCount, "a landed coin is in one of the five slots");
  Check(rules::ReplayCoinDrop(version, seed, releaseX) == slot, "a replay lands where the first one did");
  return 0;
}
