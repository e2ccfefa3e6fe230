// The coin drop's server sync: the totals as stored go to the server after a paid claim, and the
// wallet display shows them only once the server has answered with text.

#include "CoinDropFixture.h"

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
  ClaimTenCoins(OpenGame());
  EXPECT_EQ(Stored(keys::CoinTotal), "25");
  EXPECT_EQ(Text("CoinTotalText"), "15");  // the paid cost only, until the server has the claim
  EXPECT_TRUE(LogHas("Start Search"));

  ASSERT_TRUE(RunUntil([&] { return Text("CoinTotalText") == "25"; }));
  EXPECT_EQ(Text("TicketTotalText"), "3");
  const auto forms = server.FormsTo(kUpdateCurrency);
  ASSERT_EQ(forms.size(), 1u);
  const std::vector<std::pair<std::string, std::string>> sent(forms[0].Fields().begin(), forms[0].Fields().end());
  EXPECT_EQ(sent, (std::vector<std::pair<std::string, std::string>>{{"userIDstring", "7"},
                                                                    {"userEmailstring", "walker@example.com"},
                                                                    {"ticketstring", "3"},
                                                                    {"coinsstring", "25"},
                                                                    {"tokenstring", "session-token"}}));
  EXPECT_TRUE(LogHas("Record updated successfully"));
}

struct FailedSync {
  const char* name;
  bool throughFakeClient;        // outcomes a real server cannot give quickly
  platform::HttpOutcome outcome;  // from the fake client
  const char* body;               // from the scripted server
  int status;
};

TEST_F(CoinDropTest, AFailedOrEmptySyncKeepsThePhonesTotalsAndLeavesTheDisplayAlone) {
  // The fake client's cases come last: the harness switches to it once.
  const FailedSync cases[] = {
      {"empty reply", false, {}, "", 200},
      {"server error page", false, {}, "Internal error", 500},
      {"network error", true, platform::MakeHttpNetworkError("Couldn't connect to server"), "", 0},
      {"timeout", true, platform::MakeHttpTimeout(), "", 0},
  };
  bool onFakeClient = false;
  for (const FailedSync& c : cases) {
    SCOPED_TRACE(c.name);
    LogIn("3", "20");
    if (c.throughFakeClient) {
      if (!std::exchange(onFakeClient, true)) UseFakeHttp();
      fake.http->SetReply(server.BaseUrl() + std::string(kUpdateCurrency), c.outcome);
    } else {
      server.SetReply(kUpdateCurrency, c.body, c.status);
    }
    ClaimTenCoins(OpenGame());
    ASSERT_TRUE(RunUntil([&] { return fake.platform->http->InFlight() == 0; }));
    app.RunFrames(3);
    EXPECT_EQ(Stored(keys::CoinTotal), "25");
    EXPECT_EQ(Text("CoinTotalText"), "15");
  }
  // Each claim was sent once and never again.
  EXPECT_EQ(UpdatesSent(), 2u);
  EXPECT_EQ(fake.http->CallsTo(server.BaseUrl() + std::string(kUpdateCurrency)).size(), 2u);
  EXPECT_TRUE(LogHas("Couldn't connect to server"));
  EXPECT_TRUE(LogHas("Request timeout"));
}

}  // namespace
}  // namespace brisk::app::testing
