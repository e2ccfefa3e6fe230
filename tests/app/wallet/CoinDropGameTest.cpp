// The game's rules: the drop cost, the slide and its turns, claims with and without the ad's
// bonus, the slot that pays nothing, the prize panel and the one-time notice.

#include <vector>

#include "app/wallet/UIProfileController.h"
#include "engine/Animator.h"
#include "CoinDropFixture.h"
#include "support/TableCase.h"

namespace brisk::app::testing {
namespace {

using engine::BodyType;

// The tests check what a drop costs and what a claim pays by reading the stored totals, the texts
// on screen and the coin's body type. A round runs through DropCoin(), which takes 5 coins, a
// collected slot, RewardResults(), which opens the popup, and a claim, which pays and sets out a
// new coin. Most of the payout tests set the slot by hand, so physics does not decide the result.
// Player() must come before OpenGame(), because the screen opens with the totals stored by then.
TEST_F(CoinDropTest, CoinsEqualToTheCostAllowADropThatLeavesNothing) {
  Player("2", "5");
  wallet::GameController& game = OpenGame();
  Press("DropButton");
  EXPECT_EQ(game.totalGold, 0);
  EXPECT_EQ(Stored(keys::CoinTotal), "0");
  EXPECT_EQ(Text("CoinTotalText"), "0");  // the display follows the paid cost at once
  EXPECT_FALSE(game.dropButton->interactable);
  EXPECT_EQ(Coin().GetComponent<engine::RigidBody2D>()->Type(), BodyType::kDynamic);
  EXPECT_EQ(InFlight(), 0u);  // the cost goes with the next claim
}

TEST_F(CoinDropTest, OneCoinBelowTheCostIsRefusedWithAMessageForOneSecond) {
  Player("2", "4");
  wallet::GameController& game = OpenGame();
  // Taken before the press, so the later comparison shows that the refused press did not stop the
  // slide.
  const float x = CoinX();
  Press("DropButton");
  EXPECT_EQ(Text("ErrorText"), "Not Enough Coins");
  EXPECT_TRUE(LogHas("Player does not have enough gold. Here you should open the shop for in app purchase."));
  EXPECT_EQ(Stored(keys::CoinTotal), "4");
  EXPECT_TRUE(game.dropButton->interactable);
  // A kinematic body is moved by the game's own slide, a dynamic one by gravity. Staying kinematic
  // means the coin was not let go.
  EXPECT_EQ(Coin().GetComponent<engine::RigidBody2D>()->Type(), BodyType::kKinematic);
  EXPECT_NE(CoinX(), x);  // still sliding
  // The two checks, at about 0.9 and 1.1 seconds, enclose the one-second limit and leave room for
  // whole frames on either side.
  RunSeconds(0.9f);
  EXPECT_EQ(Text("ErrorText"), "Not Enough Coins");
  RunSeconds(0.2f);
  EXPECT_EQ(Text("ErrorText"), "");
}

TEST_F(CoinDropTest, TheCoinSlidesTenAFrameAndTurnsAtEachLimitWithoutMoving) {
  Player("0", "0");
  wallet::GameController& game = OpenGame();
  // From 390 the coin is still short of 395 and steps to 400; there it spends one frame turning
  // and then goes back to 390. The lower limit lies on the grid, so it turns exactly at -200 and
  // both ways of meeting a limit are covered.
  game.maxXLimit = 395;  // off the 10-unit grid: the coin passes it by less than 10
  game.minXLimit = -200;
  std::vector<int> path;
  // One crossing of the 600 units takes 60 frames and one more for the turn, so 160 frames reach
  // both limits from any start between them.
  for (int frame = 0; frame < 160; ++frame) {
    App().RunFrame();
    path.push_back(static_cast<int>(std::lround(CoinX())));
  }
  for (std::size_t i = 1; i < path.size(); ++i) {
    const int step = path[i] - path[i - 1];
    EXPECT_TRUE(step == 10 || step == -10 || step == 0) << "frame " << i << ": " << path[i - 1] << " -> " << path[i];
    if (step == 0) {
      // Only at a limit, once per turn.
      EXPECT_TRUE(path[i] == 400 || path[i] == -200) << path[i];
      EXPECT_NE(path[i + 1], path[i]);
    }
  }
  // The top is 400 and not 395: the limit is noticed after the step that passes it, and the coin
  // is not pulled back.
  EXPECT_EQ(*std::max_element(path.begin(), path.end()), 400);
  EXPECT_EQ(*std::min_element(path.begin(), path.end()), -200);
}

// `slot` counts from zero, and the two texts are the totals expected in the store after the claim.
struct ClaimCase {
  const char* name;
  int slot;
  bool watchedAd;
  const char* tickets;
  const char* coins;
};

TEST_F(CoinDropTest, AClaimPaysTheSlotsAmountAndOneMoreAfterAWatchedAd) {
  // The screen's slots pay 2, 5, 10 and 3 coins and 1 ticket; the player starts with 3 tickets
  // and 20 coins and pays 5 for the drop.
  const ClaimCase cases[] = {
      {"coins", 2, false, "3", "25"},
      {"coins after an ad", 2, true, "3", "26"},
      {"a 3-coin slot after an ad pays 4", 3, true, "3", "19"},
      {"a ticket", 4, false, "4", "15"},
      {"a ticket after an ad", 4, true, "5", "15"},
  };
  // The ad's bonus adds one and does not multiply. Slot 2 gives 20 - 5 + 10 = 25, or 26 after an
  // ad; slot 3 gives 20 - 5 + 3 + 1 = 19. A ticket slot leaves the coins at 15 and raises the 3
  // tickets to 4 or 5.
  for (const ClaimCase& c : cases) {
    const test::TableCase row(c.name);
    Player("3", "20");
    wallet::GameController& game = OpenGame();
    game.DropCoin();
    game.SetCollectedRewardIndex(c.slot);
    game.RewardResults();
    ASSERT_TRUE(PopupShown());
    // Checked before the ad is asked for, so the popup shows the slot's plain amount in every row.
    EXPECT_EQ(Text("RewardAmount"), std::to_string(game.RewardSlots[static_cast<std::size_t>(c.slot)].rewardAmount));
    if (c.watchedAd) {
      // This call makes the claim itself, with the bonus; a ClaimReward() after it would be a
      // second claim.
      game.CallRewardedAd();
      EXPECT_TRUE(LogHas("Rewards multiplier setted as 1"));
    } else {
      game.ClaimReward();
    }
    EXPECT_EQ(Stored(keys::TicketTotal), c.tickets);
    EXPECT_EQ(Stored(keys::CoinTotal), c.coins);
    EXPECT_FALSE(PopupShown());
    EXPECT_TRUE(game.confetiEffect->IsPlaying());
    EXPECT_EQ(game.confetiEffect->Texture(), game.RewardSlots[static_cast<std::size_t>(c.slot)].confetiIcon);
    // A fresh coin waits at the start and the button works again.
    EXPECT_FALSE(Coin().GetComponent<wallet::CoinObject>()->collisitonDetected);
    EXPECT_EQ(Coin().GetComponent<engine::RigidBody2D>()->Type(), BodyType::kKinematic);
    EXPECT_TRUE(game.dropButton->interactable);
    // The bonus lasts one claim only.
    game.DropCoin();
    // Slot 0 pays 2, so the row that ended with 26 coins must now reach 26 - 5 + 2 = 23. A bonus
    // carried over would make it 24.
    game.SetCollectedRewardIndex(0);
    game.RewardResults();
    game.ClaimReward();
    EXPECT_EQ(game.totalGold, std::stoi(c.coins) - 5 + 2);
  }
}

TEST_F(CoinDropTest, TheRewardedSlotsVisualFliesWhileThePopupIsOpen) {
  Player("0", "20");
  wallet::GameController& game = OpenGame();
  auto* animator = game.rewardSpawnPosition[1]->GetComponentInChildren<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  // Objects on the screen are numbered from one and the arrays from zero, so index 1 is
  // "RewardSpawnPosition2", whose chip shows that slot's 5 coins.
  EXPECT_EQ(App().Find("RewardSpawnPosition2/Reward(Clone)/Chip/RewardAmountText")->GetComponent<engine::Label>()->Text(),
            "5");
  game.DropCoin();
  game.SetCollectedRewardIndex(1);
  game.RewardResults();
  RunSeconds(1.0f);
  EXPECT_EQ(animator->CurrentState(), "RewardFly");
  game.ClaimReward();
  RunSeconds(1.0f);
  EXPECT_EQ(animator->CurrentState(), "Idle");
  // The flight moves the visual, so returning to "Idle" must also put it back at its origin, or it
  // would stay away from its slot for the next round.
  EXPECT_EQ(animator->Object().Rect().position, (engine::Vec2{0.0f, 0.0f}));
}

TEST_F(CoinDropTest, ASlotOfNoKindPaysNothingSendsNothingAndNamesItsIndex) {
  Player("3", "20");
  wallet::GameController& game = OpenGame();
  // Changed after the screen has opened, so the kind must be read at the time of the claim.
  game.RewardSlots[3].rewardType = wallet::RewardEnum::None;
  game.DropCoin();
  game.SetCollectedRewardIndex(3);
  game.RewardResults();
  // Takes the path with the bonus, where the extra one must not be paid either. The drop's 5 coins
  // stay spent: 20 becomes 15.
  game.CallRewardedAd();
  EXPECT_TRUE(LogHas("Reward can not be given unless Reward Categorgy selected for this slot... Here reward index: 3"));
  EXPECT_EQ(Stored(keys::CoinTotal), "15");
  EXPECT_EQ(Stored(keys::TicketTotal), "3");
  EXPECT_EQ(InFlight(), 0u);
  // Zero requests in flight could also mean that one has yet to start, so the game runs on a
  // little before the server's count is read.
  RunSeconds(0.2f);
  EXPECT_EQ(UpdatesSent(), 0u);
  EXPECT_TRUE(game.dropButton->interactable);  // the game goes on
}

TEST_F(CoinDropTest, ThePrizePanelShowsTheKindsTheSlotsPayAndHidesTheElementOfAnEmptySlot) {
  Player("0", "0");
  wallet::GameController& game = OpenGame();
  auto& profile = *App().FindComponent<wallet::UIProfileController>();
  EXPECT_TRUE(profile.UIProfileElements[0].UIElement->ActiveSelf());
  EXPECT_TRUE(profile.UIProfileElements[1].UIElement->ActiveSelf());
  // The ticket slot pays nothing now: the element at its index is hidden, the coins still shown.
  for (auto& element : profile.UIProfileElements) element.UIElement->SetActive(false);
  game.RewardSlots[4].rewardType = wallet::RewardEnum::None;
  // Slot 4 was the one paying a ticket, so with both emptied no slot pays tickets and the slot at
  // element 1's own index has no kind.
  game.RewardSlots[1].rewardType = wallet::RewardEnum::None;
  // Each element starts in the opposite state to the one expected, 0 hidden and 1 shown, so both
  // results must come from SetActiveElements().
  profile.UIProfileElements[1].UIElement->SetActive(true);
  profile.SetActiveElements();
  EXPECT_TRUE(profile.UIProfileElements[0].UIElement->ActiveSelf());
  EXPECT_FALSE(profile.UIProfileElements[1].UIElement->ActiveSelf());
}

TEST_F(CoinDropTest, TheNoticeShowsOnEveryVisitUntilDismissedOnce) {
  Player("0", "10", /*noticeSeen=*/false);
  // Two visits without a dismissal show that merely opening the screen does not mark the notice as
  // seen.
  for (int visit = 0; visit < 2; ++visit) {
    OpenGame();
    EXPECT_TRUE(App().Find("CoinDropNoticeGB") != nullptr) << "visit " << visit;
  }
  Press("NoticeDismissButton");
  EXPECT_EQ(App().Find("CoinDropNoticeGB"), nullptr);
  // The dismissal is stored in the settings, which is what keeps the notice away when the screen
  // is loaded anew below.
  EXPECT_EQ(Settings().GetInt(keys::CoinDropNoticeSeen), 1);
  OpenGame();
  EXPECT_EQ(App().Find("CoinDropNoticeGB"), nullptr);
}

}  // namespace
}  // namespace brisk::app::testing
