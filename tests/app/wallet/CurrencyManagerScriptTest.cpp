// The wallet display shows the stored text as it stands and reads the store only when asked.

#include "app/core/ScreenNames.h"
#include "app/wallet/CurrencyManagerScript.h"
#include "app/wallet/WalletPills.h"
#include "WalletHarness.h"

namespace brisk::app::wallet {
namespace {

class CurrencyManagerScriptTest : public test::WalletTest {
 protected:
  CurrencyManagerScript& AddDisplay() {
    engine::GameObject& header = app.CreateObject("Header");
    auto& display = app.CreateObject("Manager").AddComponent<CurrencyManagerScript>(context);
    AddWalletPills(header, display, 120.0f);
    app.RunFrame();
    return display;
  }
};

struct StoredTotals {
  const char* tickets;  // null: the key is missing
  const char* coins;
};

class CurrencyManagerShowsTest : public CurrencyManagerScriptTest,
                                 public ::testing::WithParamInterface<StoredTotals> {};

TEST_P(CurrencyManagerShowsTest, TheStoredTextUnchanged) {
  const StoredTotals& totals = GetParam();
  if (totals.tickets != nullptr) fake.platform->settings->SetText(keys::TicketTotal, totals.tickets);
  if (totals.coins != nullptr) fake.platform->settings->SetText(keys::CoinTotal, totals.coins);
  CurrencyManagerScript& display = AddDisplay();
  const std::string tickets = totals.tickets != nullptr ? totals.tickets : "";
  const std::string coins = totals.coins != nullptr ? totals.coins : "";
  EXPECT_EQ(Text("TicketTotalText"), tickets);
  EXPECT_EQ(Text("CoinTotalText"), coins);
  EXPECT_EQ(display.tickettotal, tickets);
  EXPECT_EQ(display.cointotal, coins);
}

INSTANTIATE_TEST_SUITE_P(Totals, CurrencyManagerShowsTest,
                         ::testing::Values(StoredTotals{"007", "10"}, StoredTotals{nullptr, nullptr},
                                           StoredTotals{"1", nullptr}, StoredTotals{"0", "2147483647"},
                                           StoredTotals{"x", "-5"}));

TEST_F(CurrencyManagerScriptTest, RefreshesOnUpdateUIOnly) {
  LogIn("1", "10");
  CurrencyManagerScript& display = AddDisplay();
  fake.platform->settings->SetText(keys::CoinTotal, "9");
  fake.platform->settings->SetText(keys::TicketTotal, "2");
  RunSeconds(1.0f);
  EXPECT_EQ(Text("CoinTotalText"), "10") << "the display does not watch the store";
  display.UpdateUI();
  EXPECT_EQ(Text("TicketTotalText"), "2");
  EXPECT_EQ(Text("CoinTotalText"), "9");
}

TEST_F(CurrencyManagerScriptTest, IsTheMainMenuWallet) {
  LogIn("007", "10");
  server.SetReply("/Brisklane/ServerPHP/CheckNewContent.php", "NoNewContent:NoNewContent|Coins:12|Tickets:3");
  ASSERT_TRUE(app.LoadScreen(screens::MainMenu));
  app.RunFrame();  // the set-up step; the menu's request is on its way
  EXPECT_EQ(Text("TicketTotalText"), "007");
  // The menu stores the server's totals and refreshes its display with them.
  ASSERT_TRUE(RunUntil([&] { return Text("CoinTotalText") == "12"; }));
  EXPECT_EQ(Text("TicketTotalText"), "3");
}

}  // namespace
}  // namespace brisk::app::wallet
