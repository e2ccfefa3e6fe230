/*
 * Turns a step count into coins, dropping any part coin: 1399 steps pay 6, or 14 with the bonus.
 */
#include "rules/StepClaimRules.h"

namespace brisk::rules {

std::int64_t CoinsForSteps(std::int64_t steps, bool withAdBonus) {
  if (steps < kMinimumClaimSteps) return 0;
  const std::int64_t coins = steps / kStepsPerCoin;
  return withAdBonus ? coins * 2 + 2 : coins;
}

}  // namespace brisk::rules
