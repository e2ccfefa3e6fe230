// The coin drop's server sync: the totals as stored go to the server after a paid claim, and the
// wallet display shows them only once the server has answered with text.

#include "app/wallet/CoinDropFixture.h"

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
  LogIn("3", "20");
  wallet::GameController& game = Open();
  fake.http->Hold(true);
  ClaimTenCoins(game);
  app.RunFrames(3);
  EXPECT_EQ(Stored(keys::CoinTotal), "25");
  EXPECT_EQ(Text("CoinTotalText"), "15");  // the paid cost only, until the server has the claim
  EXPECT_TRUE(LogHas("Start Search"));

  fake.http->Hold(false);
  ASSERT_TRUE(RunUntil([&] { return Text("CoinTotalText") == "25"; }));
  EXPECT_EQ(Text("TicketTotalText"), "3");
  const auto calls = fake.http->CallsTo(kUpdateCurrencyUrl);
  ASSERT_EQ(calls.size(), 1u);
  const std::vector<std::pair<std::string, std::string>> sent(calls[0].form.Fields().begin(),
                                                              calls[0].form.Fields().end());
  EXPECT_EQ(sent, (std::vector<std::pair<std::string, std::string>>{{"userIDstring", "7"},
                                                                    {"userEmailstring", "walker@example.com"},
                                                                    {"ticketstring", "3"},
                                                                    {"coinsstring", "25"},
                                                                    {"tokenstring", "session-token"}}));
  EXPECT_EQ(calls[0].timeoutSeconds, 10);
  EXPECT_TRUE(LogHas("Record updated successfully"));
}

TEST_F(CoinDropTest, AFailedOrEmptySyncKeepsThePhonesTotalsAndLeavesTheDisplayAlone) {
  const std::pair<const char*, platform::HttpOutcome> cases[] = {
      {"network error", platform::MakeHttpNetworkError("Couldn't connect to server")},
      {"timeout", platform::MakeHttpTimeout()},
      {"empty reply", platform::MakeHttpReply("")},
  };
  for (const auto& [name, outcome] : cases) {
    SCOPED_TRACE(name);
    LogIn("3", "20");
    fake.http->SetReply(kUpdateCurrencyUrl, outcome);
    wallet::GameController& game = Open();
    const std::size_t callsBefore = fake.http->CallsTo(kUpdateCurrencyUrl).size();
    ClaimTenCoins(game);
    app.RunFrames(10);
    EXPECT_EQ(fake.http->CallsTo(kUpdateCurrencyUrl).size(), callsBefore + 1);  // sent once, never retried
    EXPECT_EQ(Stored(keys::CoinTotal), "25");
    EXPECT_EQ(Text("CoinTotalText"), "15");
  }
  EXPECT_TRUE(LogHas("Couldn't connect to server"));
}

}  // namespace
}  // namespace brisk::app::testing
