// The coin drop's sounds and motion: with sound on the coin ticks on the pegs, thuds into its bin,
// and the win and the claim chime, through the engine's sound output; with sound off nothing is
// played at all. The popup grows in, and the prize the server paid flies as "+N coins" to the
// wallet's total, or, for less motion, the popup only fades and the reward fades in under the total.

#include <map>
#include <memory>

#include "CoinDropFixture.h"
#include "app/core/PlayerPreferences.h"
#include "app/core/RewardFlight.h"
#include "engine/Application.h"
#include "engine/FadeGroup.h"
#include "engine/Sound.h"
#include "support/TableCase.h"

namespace brisk::app::testing {
namespace {

class CountingSound final : public engine::Sound {
 public:
  void Play(engine::SoundEffect effect) override { ++counts[effect]; }
  std::map<engine::SoundEffect, int> counts;
};

class CoinDropSoundAndMotionTest : public CoinDropTest {
 protected:
  CountingSound& CountSounds() {
    auto sound = std::make_unique<CountingSound>();
    CountingSound& counting = *sound;
    App().SetSound(std::move(sound));
    return counting;
  }
  // A drop from 90 that lands in a paying slot, with the popup just opened.
  void DropToThePopup() {
    Player("3", "100");
    OpenGame();
    ASSERT_GE(DropFrom(90.0f), 0);
  }
};

TEST_F(CoinDropSoundAndMotionTest, ADropSoundsOnlyWhenThePlayerHasSoundOn) {
  for (const bool on : {true, false}) {
    const test::TableCase row(on ? "sound on" : "sound off");
    CountingSound& sounds = CountSounds();
    SetSoundOn(Context(), on);
    DropToThePopup();
    ClaimAndSettle();
    if (on) {
      EXPECT_GE(sounds.counts[engine::SoundEffect::kPegHit], 2) << "a coin meets several pegs";
      EXPECT_EQ(sounds.counts[engine::SoundEffect::kLanding], 1);
      EXPECT_EQ(sounds.counts[engine::SoundEffect::kClaim], 1);
      const bool paying = Game().RewardSlots[static_cast<std::size_t>(Game().CollectedRewardIndex())].rewardType !=
                          wallet::RewardEnum::None;
      EXPECT_EQ(sounds.counts[engine::SoundEffect::kWin], paying ? 1 : 0);
    } else {
      EXPECT_TRUE(sounds.counts.empty()) << sounds.counts.size() << " kinds of sound played";
    }
  }
}

TEST_F(CoinDropSoundAndMotionTest, ThePaidRewardFliesToTheWalletTotalOrFadesInUnderItForLessMotion) {
  for (const bool reduced : {false, true}) {
    const test::TableCase row(reduced ? "reduced motion" : "full motion");
    Settings().SetInt(keys::ReduceMotion, reduced ? 1 : 0);
    DropToThePopup();
    // The popup's entrance: the card grows in unless motion is reduced; the scrim fades either way.
    RunFrames(2);
    engine::GameObject& card = Object("RewardCard");
    EXPECT_LT(Object("RewardPopup").GetComponent<engine::FadeGroup>()->alpha, 1.0f);
    EXPECT_EQ(reduced, card.Rect().scale.x == 1.0f);
    RunFrames(20);

    const auto paidBefore = Drops().Wallet();
    Press("ClaimButton");
    ASSERT_TRUE(RunUntil([&] { return App().Find(kRewardFlightName) != nullptr; }));
    const std::int64_t paidCoins = Drops().Wallet().coins - paidBefore.coins;
    const std::int64_t paidTickets = Drops().Wallet().tickets - paidBefore.tickets;
    const bool coins = paidCoins > 0;
    ASSERT_TRUE(coins || paidTickets > 0);
    EXPECT_EQ(Text("RewardFlightText"),
              RewardText(coins ? paidCoins : paidTickets, coins ? RewardUnit::kCoins : RewardUnit::kTickets));

    engine::GameObject& flight = Object(kRewardFlightName);
    const engine::RectF total = Object(coins ? kCoinTotalPill : kTicketTotalPill).WorldRect();
    const engine::Vec2 start = flight.Rect().position;
    RunFrames(30);
    const engine::Vec2 later = flight.Rect().position;
    if (reduced) {
      EXPECT_EQ(later, start);
      EXPECT_GT(later.y, total.Bottom()) << "under the total";
      EXPECT_NEAR(later.x, total.Centre().x, 1.0f);
    } else {
      EXPECT_LT(later.y, start.y) << "rising to the total in the header";
      EXPECT_LT(std::abs(later.x - total.Centre().x), std::abs(start.x - total.Centre().x) + 1.0f);
    }
    EXPECT_TRUE(RunUntil([&] { return App().Find(kRewardFlightName) == nullptr; }, {.frames = 60}));
    Settle();
  }
}

}  // namespace
}  // namespace brisk::app::testing
