// The game's rules: the drop cost, the slide and its turns, claims with and without the ad's
// bonus, the slot that pays nothing, the prize panel and the one-time notice, against the scripted
// coin-drop scripts.

#include <algorithm>
#include <vector>

#include "app/core/ScreenNames.h"
#include "app/core/Theme.h"
#include "app/wallet/UIProfileController.h"
#include "engine/Animator.h"
#include "CoinDropFixture.h"
#include "support/TableCase.h"

namespace brisk::app::testing {
namespace {

// The screen tests here share one course: Player stores the ticket and coin totals, in that order,
// OpenGame builds the screen, and presses, frames or DropFrom move the game on. DropFrom lets the
// coin go at a given x and returns the slot it lands in, which is checked to be non-negative
// before it is used as an index. A round needs two server exchanges, a start that charges and a
// claim that pays, so totals are read only after waiting for the answer. Expected amounts come
// from the slot the coin reached, because the tests choose where it is released and not where it
// lands.
TEST_F(CoinDropTest, CoinsEqualToTheCostAllowADropThatTheServerChargesAndLeavesNothing) {
  Player("2", "5");
  wallet::GameController& game = OpenGame();
  Press("DropButton");
  EXPECT_FALSE(game.dropButton->interactable);
  EXPECT_FALSE(Falling()) << "the coin waits for the server";
  // The fall begins only with the server's answer, so this wait must come before the totals are
  // read: 5 held less the cost of 5 leaves 0.
  ASSERT_TRUE(RunUntil([&] { return Falling(); }));
  EXPECT_EQ(game.totalGold, 0);
  EXPECT_EQ(Stored(keys::CoinTotal), "0");
  EXPECT_EQ(Text("CoinTotalText"), "0");
  EXPECT_EQ(Drops().Wallet().coins, 0);
  EXPECT_EQ(Starts().size(), 1u);
}

TEST_F(CoinDropTest, OneCoinBelowTheCostIsRefusedSayingWhyWithTheWayToMore) {
  Player("2", "4");
  wallet::GameController& game = OpenGame();
  EXPECT_EQ(game.dropButton->normalColour, app::theme::kPrimaryDisabled) << "dimmed";
  const float x = CoinX();
  Press("DropButton");
  EXPECT_EQ(Text("ErrorText"), "Not Enough Coins: it takes 5, you hold 4");
  EXPECT_TRUE(LogHas("Player does not have enough gold. Here you should open the shop for in app purchase."));
  EXPECT_EQ(Stored(keys::CoinTotal), "4");
  // The refusal shows in the button's colour alone. It stays interactable, so a press can still
  // explain what is missing.
  EXPECT_TRUE(game.dropButton->interactable);
  EXPECT_FALSE(Falling());
  EXPECT_NE(CoinX(), x);  // still sliding
  // Two seconds outlast the time after which a failed request's message clears itself, so the text
  // still being there shows that this one is kept.
  RunSeconds(2.0f);
  EXPECT_EQ(Text("ErrorText"), "Not Enough Coins: it takes 5, you hold 4") << "it stands";
  EXPECT_TRUE(Starts().empty());
  Press("EarnCoinsButton");
  EXPECT_TRUE(WaitForScreen(app::screens::StepCounter));
}

TEST_F(CoinDropTest, TheCoinSlidesTenAFrameAndTurnsAtEachLimitWithoutMoving) {
  Player("0", "0");
  wallet::GameController& game = OpenGame();
  game.maxXLimit = 395;  // off the 10-unit grid: the coin passes it by less than 10
  game.minXLimit = -200;
  std::vector<int> path;
  // A crossing from -200 to 400 takes 60 steps and each turn one frame more, so 160 frames reach
  // both limits wherever the coin starts.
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
  EXPECT_EQ(*std::max_element(path.begin(), path.end()), 400);
  EXPECT_EQ(*std::min_element(path.begin(), path.end()), -200);
}

TEST(CoinDropReward, ThePopupSaysTheAmountWithItsUnit) {
  // An amount of 1 takes the singular for both units, and None has a sentence of its own without a
  // number. The expected text also names the row.
  struct Case {
    wallet::RewardEnum kind;
    std::int32_t amount;
    const char* text;
  } const cases[] = {
      {wallet::RewardEnum::Gold, 2, "2 coins"},     {wallet::RewardEnum::Gold, 1, "1 coin"},
      {wallet::RewardEnum::Money, 1, "1 ticket"},   {wallet::RewardEnum::Money, 3, "3 tickets"},
      {wallet::RewardEnum::None, 0, "No prize this time"},
  };
  for (const Case& c : cases) {
    const test::TableCase row(c.text);
    EXPECT_EQ(wallet::RewardText(c.kind, c.amount), c.text);
  }
}

TEST(CoinDropClaim, AClaimPaysTheSlotsAmountAndOneMoreAfterAWatchedAd) {
  for (const bool watchedAd : {false, true}) {
    const test::TableCase row(watchedAd ? "after an ad" : "without an ad");
    // A new app for each pass starts again from 20 coins and no claims, which the single claim and
    // the base of 15 below rely on.
    CoinDropApp app;
    app.Player("3", "20");
    wallet::GameController& game = app.OpenGame();
    const int slot = app.DropFrom(-130.0f);
    ASSERT_GE(slot, 0);
    const wallet::MultiDimensionalArray reward = game.RewardSlots[static_cast<std::size_t>(slot)];
    EXPECT_EQ(app.Text("RewardAmount"), wallet::RewardText(reward.rewardType, reward.rewardAmount));
    if (watchedAd) {
      // A finished ad sends the claim by itself, carrying the view's id, so this branch presses no
      // button.
      game.CallRewardedAd("view-1");
      EXPECT_TRUE(app.LogHas("Rewards multiplier setted as 1"));
    } else {
      app.Press("ClaimButton");
    }
    ASSERT_TRUE(app.RunUntil([&] { return !app.PopupShown(); }));
    app.Settle();
    ASSERT_EQ(app.Claims().size(), 1u);
    EXPECT_EQ(app.Claims()[0].Get("viewstring"), watchedAd ? "view-1" : "");
    // The server's totals, which pay the slot's amount (plus 1 after the ad) on 20 less the drop's 5.
    const std::int64_t paid = reward.rewardAmount + (watchedAd ? 1 : 0);
    // Only one of the two totals takes the payment. A slot of 2 coins leaves 15 + 2 = 17 coins, or
    // 18 after the ad, and the tickets stay at 3.
    const bool tickets = reward.rewardType == wallet::RewardEnum::Money;
    EXPECT_EQ(app.Stored(keys::CoinTotal), std::to_string(15 + (tickets ? 0 : paid)));
    EXPECT_EQ(app.Stored(keys::TicketTotal), std::to_string(3 + (tickets ? paid : 0)));
    EXPECT_EQ(app.Text("CoinTotalText"), app.Stored(keys::CoinTotal));
    EXPECT_EQ(app.Drops().Wallet().coins, std::stoll(app.Stored(keys::CoinTotal)));
    EXPECT_TRUE(game.confetiEffect->IsPlaying());
    EXPECT_EQ(game.confetiEffect->Texture(), reward.confetiIcon);
    // A fresh coin slides at the start and the button works again.
    EXPECT_FALSE(app.CoinBody().collisitonDetected);
    EXPECT_FALSE(app.Falling());
    EXPECT_TRUE(game.dropButton->interactable);
  }
}

TEST_F(CoinDropTest, TheRewardedSlotsVisualFliesWhileThePopupIsOpen) {
  Player("0", "20");
  wallet::GameController& game = OpenGame();
  EXPECT_EQ(App().Find("RewardSpawnPosition2/Reward(Clone)/Chip/RewardAmountText")->GetComponent<engine::Label>()->Text(),
            "5");
  const int slot = DropFrom(0.0f);
  ASSERT_GE(slot, 0);
  // The visual hangs under the spawn position with the slot's own index, so the landed slot picks
  // the animator to watch.
  auto* animator = game.rewardSpawnPosition[static_cast<std::size_t>(slot)]->GetComponentInChildren<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  RunSeconds(1.0f);
  EXPECT_EQ(animator->CurrentState(), "RewardFly");
  ClaimAndSettle();
  RunSeconds(1.0f);
  EXPECT_EQ(animator->CurrentState(), "Idle");
  // Back at its origin, the visual is in place under its slot for the next drop.
  EXPECT_EQ(animator->Object().Rect().position, (engine::Vec2{0.0f, 0.0f}));
}

TEST_F(CoinDropTest, ASlotOfNoKindPaysNothingSendsNothingAndNamesItsIndex) {
  Player("3", "20");
  wallet::GameController& game = OpenGame();
  // All slots are emptied before the drop, so the case holds wherever the coin lands.
  for (auto& slot : game.RewardSlots) slot.rewardType = wallet::RewardEnum::None;
  const int slot = DropFrom(60.0f);
  ASSERT_GE(slot, 0);
  Press("ClaimButton");
  EXPECT_TRUE(LogHas("Reward can not be given unless Reward Categorgy selected for this slot... Here reward index: " +
                     std::to_string(slot)));
  // The drop's 5 coins stay spent: 20 - 5 = 15, with nothing paid back for an empty slot.
  EXPECT_EQ(Stored(keys::CoinTotal), "15");
  EXPECT_EQ(Stored(keys::TicketTotal), "3");
  // A claim sent by mistake would need a moment to reach the server, so some time passes before
  // the list is expected to be empty.
  RunSeconds(0.2f);
  EXPECT_TRUE(Claims().empty());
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
  // Slot 4 is the one that pays a ticket. Slot 1, emptied next, is the one whose index matches the
  // ticket's element.
  game.RewardSlots[4].rewardType = wallet::RewardEnum::None;
  game.RewardSlots[1].rewardType = wallet::RewardEnum::None;
  // Shown again first, so that finding it hidden afterwards is the work of SetActiveElements and
  // not of the loop above.
  profile.UIProfileElements[1].UIElement->SetActive(true);
  profile.SetActiveElements();
  EXPECT_TRUE(profile.UIProfileElements[0].UIElement->ActiveSelf());
  EXPECT_FALSE(profile.UIProfileElements[1].UIElement->ActiveSelf());
}

TEST_F(CoinDropTest, TheNoticeShowsOnEveryVisitUntilDismissedOnce) {
  Player("0", "10", /*noticeSeen=*/false);
  // Opening the screen must not count as having seen the notice, so the second visit has to show
  // it too.
  for (int visit = 0; visit < 2; ++visit) {
    OpenGame();
    EXPECT_TRUE(App().Find("CoinDropNoticeGB") != nullptr) << "visit " << visit;
  }
  Press("NoticeDismissButton");
  EXPECT_EQ(App().Find("CoinDropNoticeGB"), nullptr);
  // The dismissal is kept in the settings and not in the screen, so it holds when the screen is
  // built anew.
  EXPECT_EQ(Settings().GetInt(keys::CoinDropNoticeSeen), 1);
  OpenGame();
  EXPECT_EQ(App().Find("CoinDropNoticeGB"), nullptr);
}

}  // namespace
}  // namespace brisk::app::testing
