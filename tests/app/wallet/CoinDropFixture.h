#pragma once
// The coin-drop screen loaded in a headless app over the fake platform, with a logged-in player,
// the platform pumped every frame, and the steps a player takes: wait for a coin position, drop,
// watch the fall end in a slot.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/core/AppTestFixture.h"
#include "app/core/SettingsKeys.h"
#include "app/wallet/CoinObject.h"
#include "app/wallet/GameController.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/RigidBody2D.h"

namespace brisk::app::testing {

inline constexpr char kUpdateCurrencyUrl[] = "http://127.0.0.1:8080/Brisklane/ServerPHP/UpdateCurrency.php";

class CoinDropTest : public AppTest {
 protected:
  CoinDropTest() {
    fake.platform->config.serverBaseUrl = "http://127.0.0.1:8080";
    app.AddPump([platform = fake.platform.get()] { platform->Pump(); });
    fake.http->SetReply(kUpdateCurrencyUrl, platform::MakeHttpReply("Record updated successfully"));
  }

  // Stores a logged-in player with these totals; the notice counts as seen unless asked.
  void LogIn(std::string tickets, std::string coins, bool noticeSeen = true) {
    platform::SettingsStore& settings = *fake.platform->settings;
    settings.SetText(keys::UserID, "7");
    settings.SetText(keys::Email, "walker@example.com");
    settings.SetText(keys::Token, "session-token");
    settings.SetText(keys::TicketTotal, std::move(tickets));
    settings.SetText(keys::CoinTotal, std::move(coins));
    settings.SetInt(keys::CoinDropNoticeSeen, noticeSeen ? 1 : 0);
  }

  // Loads the screen and runs until the slots are out and the drop button can be pressed.
  wallet::GameController& Open() {
    EXPECT_TRUE(app.LoadScreen("CoinDrop"));
    EXPECT_TRUE(RunUntil([&] { return Game().dropButton->interactable; }));
    RunSeconds(0.5f);  // the screen's fade clears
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
  bool PopupShown() { return Game().popupPanel->ActiveInHierarchy(); }
  std::string Text(std::string_view path) { return app.Find(path)->GetComponent<engine::Label>()->Text(); }
  std::string Stored(std::string_view key) { return fake.platform->settings->GetText(key); }
  bool LogHas(std::string_view line) { return fake.logLines->HasLine(line); }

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
