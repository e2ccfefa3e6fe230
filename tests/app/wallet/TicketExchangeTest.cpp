// The exchange screen's offers against a scripted server on loopback: what a purchase sends and
// stores, and what the player sees in the offer's row.

#include <atomic>
#include <memory>

#include "app/core/ScreenNames.h"
#include "app/core/SettingsKeys.h"
#include "app/wallet/PurchaseItemInfo.h"
#include "platform/FakeHttpClient.h"
#include "protocol/Endpoints.h"
#include "support/StubHttpServer.h"
#include "support/TableCase.h"
#include "support/app/AppHarness.h"

namespace brisk::app::wallet {
namespace {

// Buys offers on the exchange screen and checks the row's state, the stored totals, the wallet
// labels and the posted forms together. A row goes from Convert to Confirm to Loading, then to
// Done if the server answers with text, or to Error if it does not. Too few coins lead to Error
// without a request. Done and Error both fall back to Convert after 1.5 seconds. The totals are
// stored by the time Done shows, but the labels follow only when the row is at rest, and until
// then the other offers are blocked.
const std::string kUpdateCurrency(protocol::endpoints::kUpdateCurrency);

// The exchange screen for a logged-in player.
class ExchangeApp : public test::AppHarness {
 public:
  ExchangeApp() { LogIn("7", "Wanda", "walker@example.com", "session-token"); }

  // Opens the screen for a player holding these totals.
  void OpenWith(const std::string& tickets, const std::string& coins) {
    // Stored before the screen opens, so that its rows and labels start from these totals.
    SetTotals(tickets, coins);
    Open(screens::TicketExchange);
  }
  PurchaseItemInfo& Offer(int number) { return Control<PurchaseItemInfo>(OfferName(number)); }
  // Convert, then Confirm, as a player buys.
  void Buy(int number) {
    Press(OfferName(number) + "/ConvertButtonGB");
    // A failed ASSERT leaves only this helper, not the calling test: Confirm is then not pressed,
    // and the caller goes on to its own checks.
    ASSERT_EQ(Offer(number).State(), PurchaseRowState::Confirm);
    Press(OfferName(number) + "/ConfirmButtonGB");
  }
  ::testing::AssertionResult RunUntilState(int number, PurchaseRowState state) {
    return RunUntil([&] { return Offer(number).State() == state; });
  }
  bool Shown(const std::string& path) {
    engine::GameObject* object = App().Find(path);
    // An object that is active itself but sits under an inactive parent counts as not shown.
    return object != nullptr && object->ActiveInHierarchy();
  }
  std::string Stored(std::string_view key) { return Settings().GetText(key); }

 private:
  static std::string OfferName(int number) { return "TicketOffer" + std::to_string(number); }
};

TEST(TicketExchangeTest, ACoinTotalEqualToThePriceBuysAndLeavesNoCoins) {
  ExchangeApp app;
  test::ScriptedGameServer& server = app.StartScriptedServer();
  // The server holds its reply until this flag is set, so Loading can be checked without racing
  // the answer. The flag is shared with the server, hence the shared pointer and the atomic.
  auto answer = std::make_shared<std::atomic<bool>>(false);
  server.SetReplyAfter(kUpdateCurrency, "Record updated successfully", answer);
  app.OpenWith("1", "5");
  EXPECT_EQ(app.Offer(1).CoinPrice, 5);
  EXPECT_EQ(app.Offer(1).ticketQ, 1);
  app.Buy(1);
  EXPECT_EQ(app.Offer(1).State(), PurchaseRowState::Loading);
  *answer = true;
  ASSERT_TRUE(app.RunUntilState(1, PurchaseRowState::Done));
  // One ticket for 5 coins: 1 + 1 = 2 tickets and 5 - 5 = 0 coins.
  EXPECT_EQ(app.Stored(keys::TicketTotal), "2");
  EXPECT_EQ(app.Stored(keys::CoinTotal), "0");
  EXPECT_EQ(app.Offer(1).wwwText, "Record updated successfully");
  const auto forms = server.FormsTo(kUpdateCurrency);
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_EQ(forms[0].Get("ticketstring"), "2");
  EXPECT_EQ(forms[0].Get("coinsstring"), "0");

  app.RunSeconds(1.4f);
  EXPECT_EQ(app.Offer(1).State(), PurchaseRowState::Done) << "Done shows for 1.5 seconds";
  EXPECT_EQ(app.Text("CoinTotalText"), "5") << "the wallet refreshes when the row is back at rest";
  // 1.4 + 0.2 = 1.6 seconds, just past the 1.5 for which Done shows.
  app.RunSeconds(0.2f);
  EXPECT_EQ(app.Offer(1).State(), PurchaseRowState::Convert);
  EXPECT_TRUE(app.Shown("TicketOffer1/ConvertButtonGB"));
  EXPECT_FALSE(app.Shown("TicketOffer1/DoneButtonGB"));
  EXPECT_EQ(app.Text("TicketTotalText"), "2");
  EXPECT_EQ(app.Text("CoinTotalText"), "0");
  // The row keeps a coin total of its own, which must follow the purchase just as the label does.
  EXPECT_EQ(app.Offer(1).cointotal, 0);
}

TEST(TicketExchangeTest, OneCoinBelowThePriceShowsErrorAndSendsNothing) {
  ExchangeApp app;
  test::ScriptedGameServer& server = app.StartScriptedServer();
  app.OpenWith("1", "4");
  app.Buy(1);
  // Checked straight after the press, with no waiting: the price is compared in the app, so no
  // answer is needed to refuse.
  EXPECT_EQ(app.Offer(1).State(), PurchaseRowState::Error);
  EXPECT_TRUE(app.Shown("TicketOffer1/ErrorButtonGB"));
  app.RunSeconds(1.4f);
  EXPECT_EQ(app.Offer(1).State(), PurchaseRowState::Error);
  app.RunSeconds(0.2f);
  EXPECT_EQ(app.Offer(1).State(), PurchaseRowState::Convert);
  EXPECT_TRUE(server.FormsTo(kUpdateCurrency).empty());
  EXPECT_EQ(app.Stored(keys::CoinTotal), "4");
}

TEST(TicketExchangeTest, StoresOnlyWhatTheServerStored) {
  const struct {
    const char* what;
    int status;
    std::string body;
    bool bought;
  } cases[] = {
      {"stored", 200, "Record updated successfully", true},
      {"refused with empty text", 200, "", false},
      {"an error page", 500, "<html>oops</html>", false},
  };
  for (const auto& answer : cases) {
    const test::TableCase row(answer.what);
    ExchangeApp app;
    app.StartScriptedServer().SetReply(kUpdateCurrency, answer.body, answer.status);
    // Offer 2 gives 5 tickets for 20 coins, so a purchase ends at 3 + 5 = 8 and 50 - 20 = 30. With
    // 50 coins the price is covered, and an Error can only come from the server's answer.
    app.OpenWith("3", "50");
    app.Buy(2);
    ASSERT_TRUE(app.RunUntilState(2, answer.bought ? PurchaseRowState::Done : PurchaseRowState::Error));
    EXPECT_EQ(app.Stored(keys::TicketTotal), answer.bought ? "8" : "3");
    EXPECT_EQ(app.Stored(keys::CoinTotal), answer.bought ? "30" : "50");
    app.RunSeconds(1.6f);
    EXPECT_EQ(app.Offer(2).State(), PurchaseRowState::Convert);
    // Checked again at rest, since going back to Convert must not change what is stored.
    EXPECT_EQ(app.Stored(keys::CoinTotal), answer.bought ? "30" : "50");
  }
}

TEST(TicketExchangeTest, ATimeoutOrNoServerShowsErrorAndStoresNothing) {
  ExchangeApp app;
  app.FakeHttp().SetReply(app.Url(kUpdateCurrency), platform::MakeHttpTimeout());
  app.OpenWith("1", "10");
  app.Buy(1);
  ASSERT_TRUE(app.RunUntilState(1, PurchaseRowState::Error));
  EXPECT_TRUE(app.LogHas("Request timeout"));
  EXPECT_EQ(app.Stored(keys::CoinTotal), "10");

  // The real client, towards a port nobody listens on.
  app.UseLoopbackServer("http://127.0.0.1:" + std::to_string(test::UnusedLoopbackPort()));
  // Lets the first Error run out; Buy() needs the row back at Convert.
  app.RunSeconds(1.6f);
  app.Buy(1);
  ASSERT_TRUE(app.RunUntilState(1, PurchaseRowState::Error));
  EXPECT_EQ(app.Stored(keys::TicketTotal), "1");
  EXPECT_EQ(app.Stored(keys::CoinTotal), "10");
}

TEST(TicketExchangeTest, TheOtherOffersWaitUntilAPurchaseIsBackAtRest) {
  ExchangeApp app;
  const std::string url = app.Url(kUpdateCurrency);
  app.FakeHttp().SetReply(url, platform::MakeHttpReply("Record updated successfully"));
  app.OpenWith("0", "100");
  app.Press("TicketOffer3/ConvertButtonGB");  // the player had the third offer ready to confirm
  // Held replies keep the first purchase in Loading while the other rows are tried.
  app.FakeHttp().Hold(true);
  app.Buy(1);
  ASSERT_EQ(app.Offer(1).State(), PurchaseRowState::Loading);
  EXPECT_FALSE(app.Interactable("TicketOffer2/ConvertButtonGB"));
  EXPECT_FALSE(app.Interactable("TicketOffer3/ConfirmButtonGB"));
  app.Offer(3).convertItem();  // even a call from code does not start a second purchase
  // The one call is the first purchase's own, so the direct call above added none.
  EXPECT_EQ(app.FakeHttp().CallsTo(url).size(), 1u);

  app.FakeHttp().Hold(false);
  ASSERT_TRUE(app.RunUntilState(1, PurchaseRowState::Done));
  EXPECT_FALSE(app.Interactable("TicketOffer3/ConfirmButtonGB")) << "the first purchase's totals are not final yet";
  ASSERT_TRUE(app.RunUntilState(1, PurchaseRowState::Convert));
  // Gives the other rows a frame to make their buttons usable again.
  app.RunFrame();
  ASSERT_TRUE(app.Interactable("TicketOffer3/ConfirmButtonGB"));
  app.Press("TicketOffer3/ConfirmButtonGB");
  // The row has left Convert by now, so reaching it again means that the whole purchase has run,
  // including its time in Done or Error. The checks below tell which of the two it was.
  ASSERT_TRUE(app.RunUntilState(3, PurchaseRowState::Convert));
  const auto calls = app.FakeHttp().CallsTo(url);
  ASSERT_EQ(calls.size(), 2u);
  // Offer 1 leaves 0 + 1 = 1 ticket and 100 - 5 = 95 coins; offer 3 then adds 10 tickets for 35
  // coins, which makes 11 and 60. Starting from the old totals would send 10 and 65 and lose the
  // first purchase.
  EXPECT_EQ(calls[1].form.Get("ticketstring"), "11") << "the second purchase starts from the first one's totals";
  EXPECT_EQ(calls[1].form.Get("coinsstring"), "60");
  EXPECT_EQ(app.Stored(keys::TicketTotal), "11");
  EXPECT_EQ(app.Stored(keys::CoinTotal), "60");
}

}  // namespace
}  // namespace brisk::app::wallet
