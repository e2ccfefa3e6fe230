#pragma once
// The coin-drop screen on the wallet harness (a headless app whose requests reach a scripted
// server on loopback), with the steps a player takes: wait for a coin position, drop, watch the
// fall end in a slot.

#include <cmath>
#include <string>

#include "app/wallet/CoinObject.h"
#include "app/wallet/GameController.h"
#include "engine/RigidBody2D.h"
#include "protocol/Endpoints.h"
#include "WalletHarness.h"

namespace brisk::app::testing {

class CoinDropTest : public test::WalletTest {
 protected:
  static constexpr std::string_view kUpdateCurrency = protocol::endpoints::kUpdateCurrency;

  CoinDropTest() { server.SetReply(kUpdateCurrency, "Record updated successfully"); }

  // A logged-in player with these totals; the notice counts as seen unless asked.
  void LogIn(std::string tickets, std::string coins, bool noticeSeen = true) {
    WalletTest::LogIn(std::move(tickets), std::move(coins));
    fake.platform->settings->SetInt(keys::CoinDropNoticeSeen, noticeSeen ? 1 : 0);
  }

  // Loads the screen and runs until the slots are out and the drop button can be pressed.
  wallet::GameController& OpenGame() {
    Open("CoinDrop");
    EXPECT_TRUE(app.RunUntil([&] { return Game().dropButton->interactable; }));
    return Game();
  }

  wallet::GameController& Game() {
    wallet::GameController* game = wallet::GameController::ins();
    if (game == nullptr) {
      ADD_FAILURE() << "no live GameController";
      std::abort();
    }
    return *game;
  }
  engine::GameObject& Coin() { return *Game().CurrentCoin(); }
  float CoinX() { return Coin().Rect().position.x; }
  bool PopupShown() { return Shown("RewardPopup"); }
  // The currency updates the server received.
  std::size_t UpdatesSent() const { return server.FormsTo(kUpdateCurrency).size(); }

  // Runs until the sliding coin stands at local x `x` (it passes every 10 units between the limits).
  void WaitForCoinAt(float x) {
    ASSERT_TRUE(app.RunUntil([&] { return std::lround(CoinX()) == std::lround(x); }, {.maxFrames = 400})) << x;
  }
  // Drops from `x` and runs until the popup opens; the slot index, or -1 when no slot was reached.
  int DropFrom(float x) {
    WaitForCoinAt(x);
    Game().DropCoin();
    if (!app.RunUntil([&] { return PopupShown(); }, {.maxFrames = 1200})) return -1;
    return Game().CollectedRewardIndex();
  }
  // Runs until the dropped coin has come to rest (or 10 s of game time passed); its canvas centre.
  engine::Vec2 RestingCoinCentre() {
    auto* body = Coin().GetComponent<engine::RigidBody2D>();
    app.RunUntil([&] { return !body->IsAwake(); }, {.maxFrames = 600});
    return Coin().WorldRect().Centre();
  }
};

}  // namespace brisk::app::testing
