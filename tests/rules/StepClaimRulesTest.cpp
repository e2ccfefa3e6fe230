// The step claim's arithmetic: nothing under the minimum, full 200s only, twice plus two with the ad.

#include "rules/StepClaimRules.h"
#include "support/TableCase.h"

namespace brisk::rules {
namespace {

TEST(StepClaimRules, PaysFullHundredsOfStepsFromTheMinimumOnAndTwicePlusTwoWithTheAd) {
  const struct {
    std::int64_t steps;
    std::int64_t plain;
    std::int64_t withAd;
  } cases[] = {
      {-5, 0, 0},     {0, 0, 0},       {999, 0, 0},       {1000, 5, 12},
      {1199, 5, 12},  {1200, 6, 14},   {1250, 6, 14},     {20'000, 100, 202},
      {INT64_MAX, INT64_MAX / 200, INT64_MAX / 200 * 2 + 2},
  };
  for (const auto& c : cases) {
    const test::TableCase row(c.steps);
    EXPECT_EQ(CoinsForSteps(c.steps, false), c.plain);
    EXPECT_EQ(CoinsForSteps(c.steps, true), c.withAd);
  }
}

}  // namespace
}  // namespace brisk::rules
