// The wallet history screen against the real game server: reached from settings and from the
// exchange screen's coin view, it shows the player's ledger rows newest first, each with what it was for, its changes and
// its date, and loads the next page of 20 as the list is scrolled to its end, until the oldest row.

#include <gtest/gtest.h>

#include "app/core/ScreenNames.h"
#include "app/core/SettingsKeys.h"
#include "app/wallet/WalletHistoryManager.h"
#include "app/wallet/WalletHistoryScreen.h"
#include "engine/VerticalList.h"
#include "server/admin/AdminCommands.h"
#include "server/domain/Clock.h"
#include "server/store/SqliteStore.h"
#include "support/TableCase.h"
#include "support/app/AppHarness.h"

namespace brisk::test {
namespace {

using app::wallet::WalletHistoryManager;

class WalletHistoryTest : public AppTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartGameServer());
    ASSERT_TRUE(SignUp("ann.history@example.com"));
  }

  // `count` operator adjustments of +1 coin and, every third, -1 ticket, after the sign-up gift.
  void Adjust(int count) {
    auto store = server::SqliteStore::Open(GameServer().DatabasePath());
    ASSERT_TRUE(store) << store.ErrorText();
    server::Clock clock;
    server::AdminCommands admin(**store, clock, {});
    const auto player = std::stoll(Settings().GetText(app::keys::UserID));
    for (int i = 0; i < count; ++i) {
      const bool ticket = i % 3 == 2;
      auto adjusted = admin.AdjustWallet(player, ticket ? 1 : 0, 1, "goodwill " + std::to_string(i));
      ASSERT_TRUE(adjusted.Ok()) << adjusted.ErrorText();
    }
  }

  // The way in under the exchange screen's ways to earn coins.
  bool OpenFromTheExchange() {
    Open(app::screens::TicketExchange);
    Press("CoinViewButton");
    RunSeconds(1.0f);
    Press("WalletHistoryButton");
    return WaitForScreen(app::screens::WalletHistory);
  }

  WalletHistoryManager& Manager() { return Control<WalletHistoryManager>("Manager"); }
};

TEST_F(WalletHistoryTest, ShowsTheNewestRowsFirstAndLoadsTheRestAsTheListScrolls) {
  Adjust(24);
  ASSERT_TRUE(OpenFromTheExchange());
  ASSERT_TRUE(RunUntil([&] { return Manager().RowCount() == 20; }));
  RunFrames(2);
  EXPECT_FALSE(Manager().IsComplete());
  EXPECT_EQ(Text("HistoryRow1/WhatText"), "Adjustment by Brisklane") << "the newest first";
  EXPECT_EQ(Text("HistoryRow1/CoinsChangeText"), "+1 coin");
  EXPECT_EQ(Text("HistoryRow1/TicketsChangeText"), "+1 ticket") << "the 24th adjustment gave a ticket too";
  EXPECT_EQ(Text("HistoryRow2/CoinsChangeText"), "+1 coin");
  EXPECT_EQ(App().Find("HistoryRow2/TicketsChangeText"), nullptr) << "no line for a change of nothing";
  EXPECT_EQ(Text("HistoryRow1/DateText").size(), std::string("2027-01-01 21:50").size()) << Text("HistoryRow1/DateText");

  // The next page when the end comes near; past the oldest row the server answers "No Data".
  auto& list = Control<engine::VerticalList>("HistoryList");
  list.ScrollTo(list.MaxScroll());
  ASSERT_TRUE(RunUntil([&] { return Manager().RowCount() == 25 && !Manager().IsLoading(); }));
  EXPECT_FALSE(Manager().IsComplete());
  list.ScrollTo(list.MaxScroll());
  ASSERT_TRUE(RunUntil([&] { return Manager().IsComplete(); }));
  EXPECT_EQ(Manager().RowCount(), 25) << "24 adjustments and the sign-up gift";
  EXPECT_EQ(Text("HistoryRow25/WhatText"), "Welcome gift");
  EXPECT_EQ(Text("HistoryRow25/CoinsChangeText"), "+10 coins");
  EXPECT_EQ(Text("HistoryRow25/TicketsChangeText"), "+1 ticket");
}

TEST_F(WalletHistoryTest, SettingsOpenItTooAndItsBackButtonReturnsWhereItWasOpened) {
  Open(app::screens::SettingsScene);
  Press("WalletHistoryButton");
  ASSERT_TRUE(WaitForScreen(app::screens::WalletHistory));
  ASSERT_TRUE(RunUntil([&] { return Manager().RowCount() == 1; }));
  EXPECT_EQ(Text("HistoryRow1/WhatText"), "Welcome gift");
  // Once the screen's fade has cleared, which the rows may come before.
  RunSeconds(0.5f);
  Press("BackButton");
  ASSERT_TRUE(WaitForScreen(app::screens::SettingsScene));

  ASSERT_TRUE(OpenFromTheExchange());
  ASSERT_TRUE(RunUntil([&] { return Manager().RowCount() == 1; }));
  RunSeconds(0.5f);
  Press("BackButton");
  EXPECT_TRUE(WaitForScreen(app::screens::TicketExchange));
}

TEST_F(WalletHistoryTest, AStaleSessionLogsThePlayerOutAndTheRowsSayEachChangeInWords) {
  Settings().SetText(app::keys::Token, std::string(43, 'A'));
  Open(app::screens::WalletHistory);
  EXPECT_TRUE(ArrivesToLogInAgain("ann.history@example.com"));

  struct Case {
    const char* change;
    std::string shown;
  } cases[] = {{"+5", "+5 coins"}, {"-1", "-1 coin"}, {"0", ""}, {"+1", "+1 coin"}, {"-12", "-12 coins"}};
  for (const auto& c : cases) {
    const TableCase row(c.change);
    EXPECT_EQ(app::wallet::ChangeText(c.change, "coin", "coins"), c.shown);
  }
  EXPECT_EQ(app::wallet::HistoryDateText("2027-01-01-09-05-33"), "2027-01-01 09:05");
  EXPECT_EQ(app::wallet::HistoryDateText("yesterday"), "yesterday");
}

}  // namespace
}  // namespace brisk::test
