#pragma once
// The coin-drop screen on the app harness, its requests going to a scripted server on loopback (or
// to the fake client for answers a real server cannot give quickly), with the steps a player
// takes: wait for a coin position, drop, watch the fall end in a slot.

#include <cmath>
#include <string>

#include "app/core/SettingsKeys.h"
#include "app/wallet/CoinObject.h"
#include "app/wallet/GameController.h"
#include "engine/Button.h"
#include "engine/RigidBody2D.h"
#include "protocol/Endpoints.h"
#include "support/app/AppHarness.h"

namespace brisk::app::testing {

inline constexpr std::string_view kUpdateCurrency = protocol::endpoints::kUpdateCurrency;

class CoinDropApp : public test::AppHarness {
 public:
  // With `scriptedServer` the app's requests reach a scripted server that answers every update
  // "Record updated successfully"; without, the fake client answers them.
  explicit CoinDropApp(bool scriptedServer = true) {
    if (!scriptedServer) return;
    server_ = &StartScriptedServer();
    server_->SetReply(kUpdateCurrency, "Record updated successfully");
  }

  test::ScriptedGameServer& Server() { return *server_; }

  // A logged-in player with these totals; the notice counts as seen unless asked.
  void Player(std::string tickets, std::string coins, bool noticeSeen = true) {
    LogIn("7", "Wanda", "walker@example.com", "session-token");
    SetTotals(tickets, coins);
    Settings().SetInt(keys::CoinDropNoticeSeen, noticeSeen ? 1 : 0);
  }

  // Loads the screen and runs until the slots are out and the drop button can be pressed.
  wallet::GameController& OpenGame() {
    Open("CoinDrop");
    EXPECT_TRUE(RunUntil([&] { return Game().dropButton->interactable; }));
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
  bool Shown(std::string_view path) { return App().Find(path) != nullptr; }
  bool PopupShown() { return Shown("RewardPopup"); }
  std::string Stored(std::string_view key) { return Settings().GetText(key); }
  // The currency updates the scripted server received.
  std::size_t UpdatesSent() const { return server_->FormsTo(std::string(kUpdateCurrency)).size(); }
  // Requests the app is still waiting for.
  std::size_t InFlight() { return Context().Http().InFlight(); }

  // Runs until the sliding coin stands at local x `x` (it passes every 10 units between the limits).
  void WaitForCoinAt(float x) {
    ASSERT_TRUE(RunUntil([&] { return std::lround(CoinX()) == std::lround(x); }, {.frames = 400})) << x;
  }
  // Drops from `x` and runs until the popup opens; the slot index, or -1 when no slot was reached.
  int DropFrom(float x) {
    WaitForCoinAt(x);
    Game().DropCoin();
    if (!App().RunUntil([&] { return PopupShown(); }, {.maxFrames = 1200})) return -1;
    return Game().CollectedRewardIndex();
  }
  // Runs until the dropped coin has come to rest (or 10 s of game time passed); its canvas centre.
  engine::Vec2 RestingCoinCentre() {
    auto* body = Coin().GetComponent<engine::RigidBody2D>();
    App().RunUntil([&] { return !body->IsAwake(); }, {.maxFrames = 600});
    return Coin().WorldRect().Centre();
  }

 private:
  test::ScriptedGameServer* server_ = nullptr;
};

class CoinDropTest : public ::testing::Test, public CoinDropApp {};

}  // namespace brisk::app::testing
