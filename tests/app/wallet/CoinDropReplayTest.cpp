// The phone's coin and the server's replay are one simulation: from every point of the slide, on a
// visit's first drop and after nine others, with frame times that jump about, the slot the phone
// shows is the slot ReplayCoinDrop reaches for the drop's seed, and the coin is drawn where the
// simulation has it.

#include <set>

#include "CoinDropFixture.h"
#include "rules/CoinDropSimulation.h"
#include "support/TableCase.h"

namespace brisk::app::testing {
namespace {

const rules::CoinDropBoard& Board() { return rules::CurrentCoinDropBoard(); }

// Drops from `x` on uneven frames and checks the phone's slot against the server-side replay of
// the same drop; then lets the coin come to rest and claims it.
void ExpectPhoneAgreesWithReplay(CoinDropApp& app, std::int32_t x, std::set<int>& slots) {
  const test::TableCase row("released at", x);
  const int phoneSlot = app.DropFrom(static_cast<float>(x), /*unevenFrames=*/true);
  ASSERT_GE(phoneSlot, 0);
  const wallet::GameController::ServerDrop drop = *app.Game().CurrentDrop();
  EXPECT_EQ(drop.releaseX, x);
  EXPECT_EQ(rules::ReplayCoinDrop(drop.boardVersion, app.Drops().SeedOf(drop.id), x), phoneSlot);
  slots.insert(phoneSlot);

  const rules::CoinDropSimulation& fall = *app.CoinBody().Drop();
  for (int frame = 0; frame < 600 && !fall.Resting(); ++frame) app.RunUnevenFrame();
  EXPECT_TRUE(fall.Resting());
  EXPECT_EQ(fall.LandedSlot(), phoneSlot);
  const rules::BoardPoint centre = fall.CoinCentre();
  EXPECT_EQ(app.Coin().Rect().position, (engine::Vec2{centre.x, centre.y}));

  app.ClaimAndSettle();
  EXPECT_FALSE(app.LogContains("The server's replay reached slot")) << app.LogText();
}

TEST(CoinDropReplay, EveryReleasePointAsTheFirstDropOfAVisitLandsWhereTheServerReplaysIt) {
  CoinDropApp app;
  app.Player("0", "100000");
  app.Drops().SetFirstSeed(0xA11CEU);
  std::set<int> slots;
  for (std::int32_t x = Board().slideMin; x <= Board().slideMax; x += Board().slideStep) {
    app.OpenGame();
    ExpectPhoneAgreesWithReplay(app, x, slots);
  }
  EXPECT_EQ(slots.size(), static_cast<std::size_t>(rules::kCoinDropSlotCount));
}

TEST(CoinDropReplay, EveryReleasePointAfterNineDropsLandsWhereTheServerReplaysIt) {
  CoinDropApp app;
  app.Player("0", "100000");
  app.Drops().SetFirstSeed(77U);
  app.OpenGame();
  std::set<int> slots;
  for (int drop = 0; drop < 9; ++drop) ExpectPhoneAgreesWithReplay(app, -200 + 50 * drop, slots);
  for (std::int32_t x = Board().slideMin; x <= Board().slideMax; x += Board().slideStep) {
    ExpectPhoneAgreesWithReplay(app, x, slots);
  }
  EXPECT_EQ(app.Drops().ClaimsPaid(), 9 + 81);
}

}  // namespace
}  // namespace brisk::app::testing
