// The coin-drop board under its simulation: every point of the slide lands in one slot, the same
// drop always lands the same way whatever ran before it, the seed changes where some drops land,
// and a release off the slide or on an unknown board is refused. The current board drops its coin
// at a believable speed, and the boards before it still replay the drops claimed on them.

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "rules/CoinDropSimulation.h"
#include "support/TableCase.h"

namespace brisk::rules {
namespace {

const CoinDropBoard& Board() { return CurrentCoinDropBoard(); }

std::vector<std::int32_t> SlidePoints() {
  std::vector<std::int32_t> points;
  for (std::int32_t x = Board().slideMin; x <= Board().slideMax; x += Board().slideStep) points.push_back(x);
  return points;
}

// A spread of seeds, neighbours and far-apart values among them.
std::vector<std::uint32_t> Seeds() {
  std::vector<std::uint32_t> seeds{0U, 1U, 2U, 0xffffffffU, 0x80000000U};
  for (std::uint32_t i = 0; i < 27; ++i) seeds.push_back(i * 2654435761U + 12345U);
  return seeds;
}

TEST(CoinDropSimulation, EveryPointOfTheSlideLandsInsideTheBinOfOneSlotForEverySeed) {
  std::set<int> slotsReached;
  for (const std::uint32_t seed : Seeds()) {
    for (const std::int32_t x : SlidePoints()) {
      const test::TableCase row(seed, x);
      std::optional<CoinDropSimulation> drop = CoinDropSimulation::Start(kCoinDropBoardVersion, seed, x);
      ASSERT_TRUE(drop.has_value());
      const std::optional<int> slot = drop->RunToEnd();
      ASSERT_TRUE(slot.has_value()) << "still falling at " << drop->CoinCentre().x << ", " << drop->CoinCentre().y;
      // Below the dividers' tops and between the two either side of the slot.
      const BoardPoint centre = drop->CoinCentre();
      const float left = -Board().innerHalfWidth + Board().slotWidth * static_cast<float>(*slot);
      EXPECT_GT(centre.x, left);
      EXPECT_LT(centre.x, left + Board().slotWidth);
      EXPECT_GT(centre.y - Board().coinRadius, Board().binTop);
      EXPECT_EQ(ReplayCoinDrop(kCoinDropBoardVersion, seed, x), slot);
      slotsReached.insert(*slot);
    }
  }
  // The game is worth playing: every slot is reached from somewhere.
  EXPECT_EQ(slotsReached.size(), static_cast<std::size_t>(kCoinDropSlotCount));
}

TEST(CoinDropSimulation, ADropLandsTheSameWayWhateverDropsRanBeforeIt) {
  constexpr std::uint32_t kSeed = 0xC0FFEEU;
  std::map<std::int32_t, std::pair<int, BoardPoint>> first;
  for (const std::int32_t x : SlidePoints()) {
    CoinDropSimulation drop = *CoinDropSimulation::Start(kCoinDropBoardVersion, kSeed, x);
    first[x] = {*drop.RunToEnd(), drop.CoinCentre()};
  }
  const std::vector<std::int32_t> points = SlidePoints();
  for (auto x = points.rbegin(); x != points.rend(); ++x) {
    const test::TableCase row(*x);
    CoinDropSimulation drop = *CoinDropSimulation::Start(kCoinDropBoardVersion, kSeed, *x);
    EXPECT_EQ(drop.RunToEnd(), first[*x].first);
    EXPECT_EQ(drop.CoinCentre(), first[*x].second);
  }
}

TEST(CoinDropSimulation, TheSeedChangesTheSlotOfManyReleasePoints) {
  int pointsWithSeveralSlots = 0;
  for (const std::int32_t x : SlidePoints()) {
    std::set<int> slots;
    for (const std::uint32_t seed : Seeds()) slots.insert(*ReplayCoinDrop(kCoinDropBoardVersion, seed, x));
    if (slots.size() > 1) ++pointsWithSeveralSlots;
  }
  // A scripted phone cannot pick its slot by picking its release point.
  EXPECT_GT(pointsWithSeveralSlots, static_cast<int>(SlidePoints().size()) / 2);
}

TEST(CoinDropSimulation, TheSeedShiftsTheReleaseByHalfAUnitToTwoAndAHalfEitherWay) {
  bool left = false;
  bool right = false;
  for (const std::uint32_t seed : Seeds()) {
    const test::TableCase row(seed);
    const float shift = ReleasePerturbation(seed);
    EXPECT_GE(std::abs(shift), 0.5f);
    EXPECT_LE(std::abs(shift), 2.5f);
    (shift < 0.0f ? left : right) = true;
    CoinDropSimulation drop = *CoinDropSimulation::Start(kCoinDropBoardVersion, seed, 100);
    EXPECT_NEAR(drop.CoinCentre().x, 100.0f + shift, 1e-3f);
    EXPECT_NEAR(drop.CoinCentre().y, Board().slideY, 1e-3f);
  }
  EXPECT_TRUE(left && right);
}

TEST(CoinDropSimulation, AReleaseOffTheSlideOrOnAnUnknownBoardIsRefused) {
  const struct {
    const char* label;
    int version;
    std::int32_t x;
  } cases[] = {
      {"past the right limit", kCoinDropBoardVersion, 410},
      {"past the left limit", kCoinDropBoardVersion, -410},
      {"between two stops", kCoinDropBoardVersion, 5},
      {"one off a stop", kCoinDropBoardVersion, -399},
      {"lowest integer", kCoinDropBoardVersion, INT32_MIN},
      {"highest integer", kCoinDropBoardVersion, INT32_MAX},
      {"board 0", 0, 0},
      {"a board from the future", kCoinDropBoardVersion + 1, 0},
      {"a negative board", -1, 0},
  };
  for (const auto& c : cases) {
    const test::TableCase row(c.label);
    EXPECT_FALSE(IsOnSlide(c.version, c.x));
    EXPECT_FALSE(CoinDropSimulation::Start(c.version, 7U, c.x).has_value());
    EXPECT_EQ(ReplayCoinDrop(c.version, 7U, c.x), std::nullopt);
  }
  for (const std::int32_t x : {Board().slideMin, 0, Board().slideMax}) EXPECT_TRUE(IsOnSlide(kCoinDropBoardVersion, x)) << x;
}

TEST(CoinDropSimulation, ALandedCoinSettlesInItsBinAndThenStandsStill) {
  CoinDropSimulation drop = *CoinDropSimulation::Start(kCoinDropBoardVersion, 3U, -120);
  const std::optional<int> slot = drop.RunToEnd();
  ASSERT_TRUE(slot.has_value());
  EXPECT_LT(drop.StepsTaken(), CoinDropSimulation::kMaxSteps);
  // The app goes on drawing the coin until it rests; the slot stays the one it landed in.
  while (!drop.Resting() && drop.StepsTaken() < CoinDropSimulation::kMaxSteps) drop.Step();
  ASSERT_TRUE(drop.Resting());
  EXPECT_EQ(drop.LandedSlot(), slot);
  const BoardPoint rest = drop.CoinCentre();
  // Box2D gives every box a skin of 1 cm, which the coin rests on.
  const float skin = 0.01f * Board().unitsPerMetre;
  EXPECT_NEAR(rest.y, Board().floorY - Board().coinRadius - skin, 1.0f);
  EXPECT_EQ(SlotAt(Board(), rest.x), *slot);
  const int steps = drop.StepsTaken();
  drop.Step();
  EXPECT_EQ(drop.StepsTaken(), steps);
  EXPECT_EQ(drop.CoinCentre(), rest);
}

}  // namespace
}  // namespace brisk::rules

namespace brisk::rules {
namespace {

// Simulated seconds from the release until the coin is inside a bin for good.
float FallSeconds(int version, std::uint32_t seed, std::int32_t x) {
  CoinDropSimulation drop = *CoinDropSimulation::Start(version, seed, x);
  EXPECT_TRUE(drop.RunToEnd().has_value());
  return static_cast<float>(drop.StepsTaken()) * CoinDropSimulation::kStepSeconds;
}

TEST(CoinDropSimulation, TheCoinFallsFromTheSlideToTheBinsInAboutASecondAndAFifth) {
  std::vector<float> seconds;
  for (const std::uint32_t seed : Seeds()) {
    for (const std::int32_t x : SlidePoints()) seconds.push_back(FallSeconds(kCoinDropBoardVersion, seed, x));
  }
  std::sort(seconds.begin(), seconds.end());
  float total = 0.0f;
  for (const float s : seconds) total += s;
  const float mean = total / static_cast<float>(seconds.size());
  EXPECT_NEAR(mean, 1.2f, 0.15f);
  EXPECT_NEAR(seconds[seconds.size() / 2], 1.2f, 0.2f);
  // Even a coin that bounces about from peg to peg is in a bin well before three seconds.
  EXPECT_LT(seconds.back(), 3.0f);
}

// Slots that board 1 reached for release points -400, -360, ... 400, before the next board came.
TEST(CoinDropSimulation, BoardOneStillReplaysItsDropsToTheSlotsItPaidBefore) {
  const struct {
    std::uint32_t seed;
    const char* slots;
  } cases[] = {
      {1U, "000000334400030444414"},
      {7U, "000043233121344444444"},
      {0xC0FFEEU, "000004311324004444444"},
  };
  for (const auto& c : cases) {
    const test::TableCase row(c.seed);
    std::string slots;
    for (std::int32_t x = -400; x <= 400; x += 40) slots += std::to_string(ReplayCoinDrop(1, c.seed, x).value_or(-1));
    EXPECT_EQ(slots, c.slots);
  }
  EXPECT_GT(FallSeconds(1, 1U, 0), 2.0f);
}

TEST(CoinDropSimulation, TheFasterBoardKeepsTheCostTheSlideAndTheRewardsOfBoardOne) {
  const CoinDropBoard& one = *FindCoinDropBoard(1);
  const CoinDropBoard& now = CurrentCoinDropBoard();
  ASSERT_NE(now.version, one.version);
  EXPECT_EQ(now.dropCost, one.dropCost);
  EXPECT_EQ(now.slideMin, one.slideMin);
  EXPECT_EQ(now.slideMax, one.slideMax);
  EXPECT_EQ(now.slideStep, one.slideStep);
  for (int slot = 0; slot < kCoinDropSlotCount; ++slot) {
    const test::TableCase row(slot);
    EXPECT_EQ(now.slots[slot].kind, one.slots[slot].kind);
    EXPECT_EQ(now.slots[slot].amount, one.slots[slot].amount);
  }
}

}  // namespace
}  // namespace brisk::rules
