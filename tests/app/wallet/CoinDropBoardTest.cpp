// The board under physics: every position the coin can be dropped from ends in exactly one slot,
// the same position always in the same slot, and a coin in two areas pays the first.

#include <map>

#include "app/wallet/CoinDropBoard.h"
#include "engine/Collider2D.h"
#include "CoinDropFixture.h"
#include "support/TableCase.h"

namespace brisk::app::testing {
namespace {

// The canvas span of slot `index`'s bin: between the dividers (or walls) either side of it.
std::pair<float, float> BinSpan(int index) {
  const float left = engine::kCanvasWidth * 0.5f - wallet::board::kInnerHalfWidth;
  return {left + wallet::board::kSlotWidth * static_cast<float>(index),
          left + wallet::board::kSlotWidth * static_cast<float>(index + 1)};
}

TEST_F(CoinDropTest, ACoinDroppedFromEveryReachablePositionRestsInTheOneSlotItPaid) {
  Player("0", "100000");
  wallet::GameController& game = OpenGame();
  std::map<int, int> dropsPerSlot;
  for (int x = game.minXLimit; x <= game.maxXLimit; x += 10) {
    const test::TableCase row("dropped from x", x);
    const int slot = DropFrom(static_cast<float>(x));
    ASSERT_GE(slot, 0) << "the coin reached no slot; it stands at " << Coin().WorldRect().Centre().x << ", "
                       << Coin().WorldRect().Centre().y;
    const engine::Vec2 rest = RestingCoinCentre();
    const auto [left, right] = BinSpan(slot);
    EXPECT_GT(rest.x, left);
    EXPECT_LT(rest.x, right);
    EXPECT_GT(rest.y, wallet::board::kBinTop);  // down in the bin, not balanced on a divider
    ++dropsPerSlot[slot];
    game.ClaimReward();
  }
  // The game is worth playing: the coin reaches every slot from somewhere.
  EXPECT_EQ(dropsPerSlot.size(), 5u);
}

TEST_F(CoinDropTest, TheSamePositionGivesTheSameSlotAndTheSameRestingPlaceEveryTime) {
  Player("0", "100000");
  std::optional<int> firstSlot;
  std::optional<engine::Vec2> firstRest;
  for (int visit = 0; visit < 3; ++visit) {
    OpenGame();
    const int slot = DropFrom(-130.0f);
    const engine::Vec2 rest = RestingCoinCentre();
    if (!firstSlot) {
      firstSlot = slot;
      firstRest = rest;
      continue;
    }
    EXPECT_EQ(slot, *firstSlot);
    EXPECT_EQ(rest, *firstRest);
  }
}

TEST_F(CoinDropTest, ACoinTouchingTwoSlotAreasPaysOnlyTheFirst) {
  Player("0", "20");
  wallet::GameController& game = OpenGame();
  auto& coin = *Coin().GetComponent<wallet::CoinObject>();
  auto& second = *App().Find("Slot02")->GetComponent<engine::Collider2D>();
  auto& third = *App().Find("Slot03")->GetComponent<engine::Collider2D>();
  game.DropCoin();
  coin.OnTriggerEnter2D(third);
  coin.OnTriggerEnter2D(second);
  EXPECT_EQ(game.CollectedRewardIndex(), 2);
  EXPECT_TRUE(PopupShown());
  game.ClaimReward();
  EXPECT_EQ(Stored(keys::CoinTotal), "25");  // 20 - 5 + the third slot's 10, once
}

TEST(SlotTags, EachSlotTagNamesItsIndexAndOtherTagsNone) {
  const std::pair<std::string_view, int> cases[] = {{"Slot01", 0}, {"Slot02", 1}, {"Slot03", 2}, {"Slot04", 3},
                                                    {"Slot05", 4}, {"Slot06", -1}, {"slot01", -1}, {"", -1}};
  for (const auto& [tag, index] : cases) EXPECT_EQ(wallet::SlotIndexOfTag(tag), index) << tag;
}

}  // namespace
}  // namespace brisk::app::testing
