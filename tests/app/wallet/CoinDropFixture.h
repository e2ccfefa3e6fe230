#pragma once
// The coin-drop screen on the app harness, its requests going to a scripted server on loopback that
// runs the coin-drop scripts by the wire contract (or to the fake client for answers a real server
// cannot give quickly), with the steps a player takes: wait for a coin position, drop, watch the
// fall end in a slot, claim.

#include <cmath>
#include <memory>
#include <string>

#include "ScriptedCoinDrops.h"
#include "app/core/SettingsKeys.h"
#include "app/wallet/CoinObject.h"
#include "app/wallet/GameController.h"
#include "engine/Button.h"
#include "protocol/Endpoints.h"
#include "support/app/AppHarness.h"

namespace brisk::app::testing {

inline constexpr std::string_view kStartCoinDrop = protocol::endpoints::kStartCoinDrop;
inline constexpr std::string_view kClaimCoinDrop = protocol::endpoints::kClaimCoinDrop;

class CoinDropApp : public test::AppHarness {
 public:
  // With `scriptedServer` the app's requests reach the scripted coin-drop scripts; without, the
  // fake client answers them. `options` may give the harness a renderer.
  explicit CoinDropApp(bool scriptedServer = true, test::AppHarnessOptions options = {})
      : test::AppHarness(std::move(options)) {
    if (scriptedServer) server_ = &StartScriptedServer();
  }

  test::ScriptedGameServer& Server() { return *server_; }
  ScriptedCoinDrops& Drops() { return *drops_; }

  // A logged-in player with these totals, on the phone and on the server; the notice counts as
  // seen unless asked.
  void Player(std::string tickets, std::string coins, bool noticeSeen = true) {
    LogIn("7", "Wanda", "walker@example.com", std::string(ScriptedCoinDrops::kToken));
    SetTotals(tickets, coins);
    Settings().SetInt(keys::CoinDropNoticeSeen, noticeSeen ? 1 : 0);
    if (server_ != nullptr && drops_ == nullptr) {
      drops_ = ScriptedCoinDrops::Install(*server_, std::stoll(tickets), std::stoll(coins));
    }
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
  wallet::CoinObject& CoinBody() { return *Coin().GetComponent<wallet::CoinObject>(); }
  float CoinX() { return Coin().Rect().position.x; }
  bool Falling() { return CoinBody().Drop() != nullptr; }
  bool Shown(std::string_view path) { return App().Find(path) != nullptr; }
  bool PopupShown() { return Shown("RewardPopup"); }
  std::string Stored(std::string_view key) { return Settings().GetText(key); }
  std::vector<protocol::UrlForm> Starts() const { return server_->FormsTo(std::string(kStartCoinDrop)); }
  std::vector<protocol::UrlForm> Claims() const { return server_->FormsTo(std::string(kClaimCoinDrop)); }
  // Requests the app is still waiting for.
  std::size_t InFlight() { return Context().Http().InFlight(); }
  // Runs until no request is in flight, then a few frames for what follows the answer.
  void Settle() {
    EXPECT_TRUE(RunUntil([&] { return InFlight() == 0; }));
    RunFrames(2);
  }

  // Runs until the sliding coin stands at local x `x` (it passes every 10 units between the limits).
  void WaitForCoinAt(float x) {
    ASSERT_TRUE(RunUntil([&] { return std::lround(CoinX()) == std::lround(x); }, {.frames = 400})) << x;
  }
  // Frame times that jump about: the scaled frame time goes from nothing to six frames' worth.
  void RunUnevenFrame() {
    static constexpr float kScales[] = {0.25f, 1.0f, 3.7f, 0.0f, 1.6f, 6.0f, 0.5f};
    App().GetTime().SetTimeScale(kScales[unevenFrame_++ % std::size(kScales)]);
    RunFrame();
    App().GetTime().SetTimeScale(1.0f);
  }
  // Drops from `x` and runs until the popup opens, with even or uneven frames; the slot index, or
  // -1 when the drop did not start or no slot was reached.
  int DropFrom(float x, bool unevenFrames = false) {
    WaitForCoinAt(x);
    Game().DropCoin();
    if (!RunUntil([&] { return Falling() || Game().dropButton->interactable; })) return -1;
    if (!Falling()) return -1;
    for (int frame = 0; frame < 2400 && !PopupShown(); ++frame) {
      if (unevenFrames) {
        RunUnevenFrame();
      } else {
        RunFrame();
      }
    }
    return PopupShown() ? Game().CollectedRewardIndex() : -1;
  }
  // Presses the claim button and runs until the popup has gone.
  void ClaimAndSettle() {
    Press("ClaimButton");
    EXPECT_TRUE(RunUntil([&] { return !PopupShown(); }));
    Settle();
  }

 private:
  test::ScriptedGameServer* server_ = nullptr;
  std::shared_ptr<ScriptedCoinDrops> drops_;
  std::size_t unevenFrame_ = 0;
};

class CoinDropTest : public ::testing::Test, public CoinDropApp {};

}  // namespace brisk::app::testing
