#pragma once
// The arithmetic of a step claim, which the step screen shows before it sends and the server pays
// by: at least kMinimumClaimSteps steps, one coin for every full kStepsPerCoin, and with a watched
// rewarded ad twice that plus two.

#include <cstdint>

namespace brisk::rules {

inline constexpr std::int64_t kMinimumClaimSteps = 1000;
inline constexpr std::int64_t kStepsPerCoin = 200;

// The coins `steps` pay: 0 under the minimum (and for negative counts), otherwise one per full 200
// steps, and with `withAdBonus` twice that plus 2.
std::int64_t CoinsForSteps(std::int64_t steps, bool withAdBonus);

}  // namespace brisk::rules
