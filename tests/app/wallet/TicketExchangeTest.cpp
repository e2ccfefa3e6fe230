// The exchange screen's offers against a scripted server on loopback: what a purchase sends and
// stores, and what the player sees in the offer's row.

#include "app/core/ScreenNames.h"
#include "app/wallet/PurchaseItemInfo.h"
#include "WalletHarness.h"

namespace brisk::app::wallet {
namespace {

constexpr std::string_view kUpdateCurrency = "/Brisklane/ServerPHP/UpdateCurrency.php";

class TicketExchangeTest : public test::WalletTest {
 protected:
  // Opens the screen for a player holding these totals.
  void OpenWith(std::string tickets, std::string coins) {
    LogIn(std::move(tickets), std::move(coins));
    Open(screens::TicketExchange);
  }
  PurchaseItemInfo& Offer(int number) {
    return Control<PurchaseItemInfo>("TicketOffer" + std::to_string(number));
  }
  // Convert, then Confirm, as a player buys.
  void Buy(int number) {
    const std::string offer = "TicketOffer" + std::to_string(number);
    Press(offer + "/ConvertButtonGB");
    ASSERT_EQ(Offer(number).State(), PurchaseRowState::Confirm);
    Press(offer + "/ConfirmButtonGB");
  }
  bool RunUntilState(int number, PurchaseRowState state) {
    return RunUntil([&] { return Offer(number).State() == state; });
  }
};

TEST_F(TicketExchangeTest, ACoinTotalEqualToThePriceBuysAndLeavesNoCoins) {
  server.SetReply(kUpdateCurrency, "Record updated successfully");
  OpenWith("1", "5");
  EXPECT_EQ(Offer(1).CoinPrice, 5);
  EXPECT_EQ(Offer(1).ticketQ, 1);
  Buy(1);
  EXPECT_EQ(Offer(1).State(), PurchaseRowState::Loading);
  ASSERT_TRUE(RunUntilState(1, PurchaseRowState::Done));
  EXPECT_EQ(Stored(keys::TicketTotal), "2");
  EXPECT_EQ(Stored(keys::CoinTotal), "0");
  EXPECT_EQ(Offer(1).wwwText, "Record updated successfully");
  const auto forms = server.FormsTo(kUpdateCurrency);
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_EQ(forms[0].Get("ticketstring"), "2");
  EXPECT_EQ(forms[0].Get("coinsstring"), "0");

  RunSeconds(1.4f);
  EXPECT_EQ(Offer(1).State(), PurchaseRowState::Done) << "Done shows for 1.5 seconds";
  EXPECT_EQ(Text("CoinTotalText"), "5") << "the wallet refreshes when the row is back at rest";
  RunSeconds(0.2f);
  EXPECT_EQ(Offer(1).State(), PurchaseRowState::Convert);
  EXPECT_TRUE(Shown("TicketOffer1/ConvertButtonGB"));
  EXPECT_FALSE(Shown("TicketOffer1/DoneButtonGB"));
  EXPECT_EQ(Text("TicketTotalText"), "2");
  EXPECT_EQ(Text("CoinTotalText"), "0");
  EXPECT_EQ(Offer(1).cointotal, 0);
}

TEST_F(TicketExchangeTest, OneCoinBelowThePriceShowsErrorAndSendsNothing) {
  OpenWith("1", "4");
  Buy(1);
  EXPECT_EQ(Offer(1).State(), PurchaseRowState::Error);
  EXPECT_TRUE(Shown("TicketOffer1/ErrorButtonGB"));
  RunSeconds(1.4f);
  EXPECT_EQ(Offer(1).State(), PurchaseRowState::Error);
  RunSeconds(0.2f);
  EXPECT_EQ(Offer(1).State(), PurchaseRowState::Convert);
  EXPECT_TRUE(server.FormsTo(kUpdateCurrency).empty());
  EXPECT_EQ(Stored(keys::CoinTotal), "4");
}

struct PurchaseAnswer {
  const char* what;
  int status;
  std::string body;
  bool bought;
};

class TicketExchangeAnswerTest : public TicketExchangeTest, public ::testing::WithParamInterface<PurchaseAnswer> {};

TEST_P(TicketExchangeAnswerTest, StoresOnlyWhatTheServerStored) {
  const PurchaseAnswer& answer = GetParam();
  server.SetReply(kUpdateCurrency, answer.body, answer.status);
  OpenWith("3", "50");
  Buy(2);
  const PurchaseRowState result = answer.bought ? PurchaseRowState::Done : PurchaseRowState::Error;
  ASSERT_TRUE(RunUntilState(2, result)) << answer.what;
  EXPECT_EQ(Stored(keys::TicketTotal), answer.bought ? "8" : "3") << answer.what;
  EXPECT_EQ(Stored(keys::CoinTotal), answer.bought ? "30" : "50") << answer.what;
  RunSeconds(1.6f);
  EXPECT_EQ(Offer(2).State(), PurchaseRowState::Convert) << answer.what;
  EXPECT_EQ(Stored(keys::CoinTotal), answer.bought ? "30" : "50") << answer.what;
}

INSTANTIATE_TEST_SUITE_P(Answers, TicketExchangeAnswerTest,
                         ::testing::Values(PurchaseAnswer{"stored", 200, "Record updated successfully", true},
                                           PurchaseAnswer{"refused with empty text", 200, "", false},
                                           PurchaseAnswer{"an error page", 500, "<html>oops</html>", false}));

TEST_F(TicketExchangeTest, ATimeoutOrNoServerShowsErrorAndStoresNothing) {
  UseFakeHttp();
  fake.http->SetReply(context.ServerUrl(kUpdateCurrency), platform::MakeHttpTimeout());
  OpenWith("1", "10");
  Buy(1);
  ASSERT_TRUE(RunUntilState(1, PurchaseRowState::Error));
  EXPECT_TRUE(LogHas("Request timeout"));
  EXPECT_EQ(Stored(keys::CoinTotal), "10");

  UseFakeHttp();  // the real client, towards a port nobody listens on
  fake.platform->config.serverBaseUrl = "http://127.0.0.1:" + std::to_string(test::UnusedLoopbackPort());
  RunSeconds(1.6f);
  Buy(1);
  ASSERT_TRUE(RunUntilState(1, PurchaseRowState::Error));
  EXPECT_EQ(Stored(keys::TicketTotal), "1");
  EXPECT_EQ(Stored(keys::CoinTotal), "10");
}

TEST_F(TicketExchangeTest, TheOtherOffersWaitUntilAPurchaseIsBackAtRest) {
  UseFakeHttp();
  fake.http->SetReply(context.ServerUrl(kUpdateCurrency), platform::MakeHttpReply("Record updated successfully"));
  OpenWith("0", "100");
  Press("TicketOffer3/ConvertButtonGB");  // the player had the third offer ready to confirm
  fake.http->Hold(true);
  Buy(1);
  ASSERT_EQ(Offer(1).State(), PurchaseRowState::Loading);
  EXPECT_FALSE(Pressable("TicketOffer2/ConvertButtonGB"));
  EXPECT_FALSE(Pressable("TicketOffer3/ConfirmButtonGB"));
  Offer(3).convertItem();  // even a call from code does not start a second purchase
  EXPECT_EQ(fake.http->CallsTo(context.ServerUrl(kUpdateCurrency)).size(), 1u);

  fake.http->Hold(false);
  ASSERT_TRUE(RunUntilState(1, PurchaseRowState::Done));
  EXPECT_FALSE(Pressable("TicketOffer3/ConfirmButtonGB")) << "the first purchase's totals are not final yet";
  ASSERT_TRUE(RunUntilState(1, PurchaseRowState::Convert));
  app.RunFrame();
  ASSERT_TRUE(Pressable("TicketOffer3/ConfirmButtonGB"));
  Press("TicketOffer3/ConfirmButtonGB");
  ASSERT_TRUE(RunUntilState(3, PurchaseRowState::Convert));
  const auto calls = fake.http->CallsTo(context.ServerUrl(kUpdateCurrency));
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].form.Get("ticketstring"), "11") << "the second purchase starts from the first one's totals";
  EXPECT_EQ(calls[1].form.Get("coinsstring"), "60");
  EXPECT_EQ(Stored(keys::TicketTotal), "11");
  EXPECT_EQ(Stored(keys::CoinTotal), "60");
}

}  // namespace
}  // namespace brisk::app::wallet
