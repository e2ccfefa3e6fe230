// The coin drop's server sync: the totals as stored go to the server after a paid claim, and the
// wallet display shows them only once the server has answered with text.

#include "CoinDropFixture.h"
#include "platform/FakeHttpClient.h"
#include "support/TableCase.h"

namespace brisk::app::testing {
namespace {

// Drops, reaches the 10-coin slot and claims it: 20 - 5 + 10.
void ClaimTenCoins(wallet::GameController& game) {
  game.DropCoin();
  game.SetCollectedRewardIndex(2);
  game.RewardResults();
  game.ClaimReward();
}

TEST_F(CoinDropTest, AClaimSendsTheStoredTotalsAndTheDisplayFollowsOnlyTheServersAnswer) {
  Player("3", "20");
  ClaimTenCoins(OpenGame());
  EXPECT_EQ(Stored(keys::CoinTotal), "25");
  EXPECT_EQ(Text("CoinTotalText"), "15");  // the paid cost only, until the server has the claim
  EXPECT_TRUE(LogHas("Start Search"));

  ASSERT_TRUE(RunUntil([&] { return Text("CoinTotalText") == "25"; }));
  EXPECT_EQ(Text("TicketTotalText"), "3");
  const auto forms = Server().FormsTo(std::string(kUpdateCurrency));
  ASSERT_EQ(forms.size(), 1u);
  const std::vector<std::pair<std::string, std::string>> sent(forms[0].Fields().begin(), forms[0].Fields().end());
  EXPECT_EQ(sent, (std::vector<std::pair<std::string, std::string>>{{"userIDstring", "7"},
                                                                    {"userEmailstring", "walker@example.com"},
                                                                    {"ticketstring", "3"},
                                                                    {"coinsstring", "25"},
                                                                    {"tokenstring", "session-token"}}));
  EXPECT_TRUE(LogHas("Record updated successfully"));
}

TEST(DropCoinManagerSync, AFailedOrEmptySyncKeepsThePhonesTotalsAndLeavesTheDisplayAlone) {
  const struct {
    const char* name;
    const char* body;                           // the scripted server's answer...
    int status;
    std::optional<platform::HttpOutcome> fake;  // ...or the fake client's, for what no server gives quickly
    const char* logged;
  } cases[] = {
      {"empty reply", "", 200, std::nullopt, ""},
      {"server error page", "Internal error", 500, std::nullopt, "HTTP error 500"},
      {"network error", "", 0, platform::MakeHttpNetworkError("Couldn't connect to server"),
       "Couldn't connect to server"},
      {"timeout", "", 0, platform::MakeHttpTimeout(), "Request timeout"},
  };
  for (const auto& c : cases) {
    const test::TableCase row(c.name);
    CoinDropApp app(/*scriptedServer=*/!c.fake);
    if (c.fake) {
      app.FakeHttp().SetReply(app.Url(kUpdateCurrency), *c.fake);
    } else {
      app.Server().SetReply(kUpdateCurrency, c.body, c.status);
    }
    app.Player("3", "20");
    ClaimTenCoins(app.OpenGame());
    ASSERT_TRUE(app.RunUntil([&] { return app.InFlight() == 0; }));
    app.RunFrames(3);
    EXPECT_EQ(app.Stored(keys::CoinTotal), "25");
    EXPECT_EQ(app.Text("CoinTotalText"), "15");
    if (*c.logged != '\0') {
      EXPECT_TRUE(app.LogHas(c.logged)) << app.LogText();
    }
    // Sent once, never again.
    const std::size_t sent =
        c.fake ? app.FakeHttp().CallsTo(app.Url(kUpdateCurrency)).size() : app.UpdatesSent();
    EXPECT_EQ(sent, 1u);
  }
}

}  // namespace
}  // namespace brisk::app::testing
