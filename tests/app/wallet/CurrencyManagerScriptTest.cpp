// The wallet display shows the stored text as it stands and reads the store only when asked.

#include <atomic>
#include <memory>

#include "app/core/ScreenNames.h"
#include "app/core/SettingsKeys.h"
#include "app/wallet/CurrencyManagerScript.h"
#include "app/wallet/WalletPills.h"
#include "protocol/Endpoints.h"
#include "support/TableCase.h"
#include "support/app/AppHarness.h"

namespace brisk::app::wallet {
namespace {

// An app with a wallet display of its own on an empty screen.
class DisplayApp : public test::AppHarness {
 public:
  CurrencyManagerScript& AddDisplay() {
    engine::GameObject& header = App().CreateObject("Header");
    auto& display = App().CreateObject("Manager").AddComponent<CurrencyManagerScript>(Context());
    AddWalletPills(header, display, 120.0f);
    RunFrame();
    return display;
  }
};

TEST(CurrencyManagerScriptTest, ShowsTheStoredTextUnchanged) {
  const struct {
    const char* tickets;  // null: the key is missing
    const char* coins;
  } cases[] = {{"007", "10"}, {nullptr, nullptr}, {"1", nullptr}, {"0", "2147483647"}, {"x", "-5"}};
  for (const auto& totals : cases) {
    const test::TableCase row(totals.tickets, totals.coins);
    DisplayApp app;
    if (totals.tickets != nullptr) app.Settings().SetText(keys::TicketTotal, totals.tickets);
    if (totals.coins != nullptr) app.Settings().SetText(keys::CoinTotal, totals.coins);
    CurrencyManagerScript& display = app.AddDisplay();
    const std::string tickets = totals.tickets != nullptr ? totals.tickets : "";
    const std::string coins = totals.coins != nullptr ? totals.coins : "";
    EXPECT_EQ(app.Text("TicketTotalText"), tickets);
    EXPECT_EQ(app.Text("CoinTotalText"), coins);
    EXPECT_EQ(display.tickettotal, tickets);
    EXPECT_EQ(display.cointotal, coins);
  }
}

TEST(CurrencyManagerScriptTest, RefreshesOnUpdateUIOnly) {
  DisplayApp app;
  app.LogIn("7", "Wanda", "walker@example.com", "session-token");
  app.SetTotals("1", "10");
  CurrencyManagerScript& display = app.AddDisplay();
  app.Settings().SetText(keys::CoinTotal, "9");
  app.Settings().SetText(keys::TicketTotal, "2");
  app.RunSeconds(1.0f);
  EXPECT_EQ(app.Text("CoinTotalText"), "10") << "the display does not watch the store";
  display.UpdateUI();
  EXPECT_EQ(app.Text("TicketTotalText"), "2");
  EXPECT_EQ(app.Text("CoinTotalText"), "9");
}

TEST(CurrencyManagerScriptTest, IsTheMainMenuWallet) {
  test::AppHarness app;
  test::ScriptedGameServer& server = app.StartScriptedServer();
  app.LogIn("7", "Wanda", "walker@example.com", "session-token");
  app.SetTotals("007", "10");
  auto answer = std::make_shared<std::atomic<bool>>(false);
  server.SetReplyAfter(protocol::endpoints::kCheckNewContent, "NoNewContent:NoNewContent|Coins:12|Tickets:3", answer);
  ASSERT_TRUE(app.App().LoadScreen(screens::MainMenu));
  app.RunFrame();  // the set-up step; the menu's request is on its way
  EXPECT_EQ(app.Text("TicketTotalText"), "007");
  *answer = true;
  // The menu stores the server's totals and refreshes its display with them.
  ASSERT_TRUE(app.RunUntil([&] { return app.Text("CoinTotalText") == "12"; }));
  EXPECT_EQ(app.Text("TicketTotalText"), "3");
}

}  // namespace
}  // namespace brisk::app::wallet
