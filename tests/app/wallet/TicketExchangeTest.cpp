// The exchange screen's offers against a scripted server on loopback: the server's list of offers,
// what a purchase sends and stores, what the player sees in the offer's row, and a lost answer
// sent again under the same request id.

#include <atomic>
#include <memory>

#include "app/core/ScreenNames.h"
#include "app/core/SettingsKeys.h"
#include "app/wallet/PurchaseItemInfo.h"
#include "app/wallet/TicketOfferList.h"
#include "engine/Scrollbar.h"
#include "platform/FakeHttpClient.h"
#include "protocol/Endpoints.h"
#include "support/StubHttpServer.h"
#include "support/TableCase.h"
#include "support/app/AppHarness.h"

namespace brisk::app::wallet {
namespace {

// Drives the exchange screen's offer rows as a player would, pressing Convert and then Confirm,
// and checks the row's state, the stored totals and the forms that were posted. Replies are set
// before the screen opens, because opening asks for the list of offers and OpenWith waits for the
// third one. Ordinary answers come from the scripted server, while timeouts and held requests use
// the fake client. A row goes from Convert to Confirm to Loading, then to Done or Error, and rests
// at Convert again after 1.5 seconds; a purchase the player cannot afford goes straight from
// Confirm to Error.
const std::string kOffers(protocol::endpoints::kGetTicketOffers);
const std::string kExchange(protocol::endpoints::kExchangeTickets);
// The server's list: ids the app never reads into prices.
constexpr char kOfferList[] =
    "OfferID:one|OfferCoins:5|OfferTickets:1;OfferID:five|OfferCoins:20|OfferTickets:5;"
    "OfferID:ten|OfferCoins:35|OfferTickets:10;";

// The exchange screen for a logged-in player.
class ExchangeApp : public test::AppHarness {
 public:
  ExchangeApp() { LogIn("7", "Wanda", "walker@example.com", "session-token"); }

  // Serves the offers from the scripted server (or the scripted client) and takes its exchanges.
  test::ScriptedGameServer& Serve() {
    test::ScriptedGameServer& server = StartScriptedServer();
    server.SetReply(kOffers, kOfferList);
    return server;
  }
  // Tests that call this never call Serve, so the list and the exchanges both go to the fake
  // client.
  void ServeOffersOnFakeHttp() { FakeHttp().SetReply(Url(kOffers), platform::MakeHttpReply(kOfferList)); }
  // Opens the screen for a player holding these totals, once the server's offers show.
  void OpenWith(const std::string& tickets, const std::string& coins) {
    SetTotals(tickets, coins);
    Open(screens::TicketExchange);
    // The third offer is the last in kOfferList, so every row a test may press is there once it
    // shows. A failed ASSERT returns from this helper only, not from the calling test.
    ASSERT_TRUE(RunUntil([&] { return Shown("TicketOffer3/ConvertButtonGB"); })) << LogText();
  }
  // Numbers count from 1 in the list's order: Offer(2) is the entry with id "five".
  PurchaseItemInfo& Offer(int number) { return Control<PurchaseItemInfo>(OfferName(number)); }
  // Sees only what went through the fake client; tests on the scripted server read FormsTo
  // instead.
  std::vector<platform::FakeHttpCall> Purchases() { return FakeHttp().CallsTo(Url(kExchange)); }
  // Convert, then Confirm, as a player buys.
  void Buy(int number) {
    // The check between the two presses makes sure the row has reached Confirm. The state after
    // the second press is left to the caller, since it may be Loading or already Error.
    Press(OfferName(number) + "/ConvertButtonGB");
    ASSERT_EQ(Offer(number).State(), PurchaseRowState::Confirm);
    Press(OfferName(number) + "/ConfirmButtonGB");
  }
  ::testing::AssertionResult RunUntilState(int number, PurchaseRowState state) {
    return RunUntil([&] { return Offer(number).State() == state; });
  }
  // An object that does not exist counts as not shown, so a test can ask about a row before the
  // list has arrived.
  bool Shown(const std::string& path) {
    engine::GameObject* object = App().Find(path);
    return object != nullptr && object->ActiveInHierarchy();
  }
  // Reads the settings store, which can be ahead of the labels: new totals are stored with the
  // answer but shown only when the row is back at rest.
  std::string Stored(std::string_view key) { return Settings().GetText(key); }

 private:
  static std::string OfferName(int number) { return "TicketOffer" + std::to_string(number); }
};

// The list times out on the first try, and the retry button must then fetch it without the screen
// being opened again.
TEST(TicketExchangeTest, TheOffersAreTheServersAndAFailedListCanBeAskedAgain) {
  ExchangeApp app;
  app.FakeHttp().SetReply(app.Url(kOffers), platform::MakeHttpTimeout());
  app.SetTotals("1", "5");
  app.Open(screens::TicketExchange);
  ASSERT_TRUE(app.RunUntil([&] { return app.Text("OffersStatusText") == TicketOfferList::kFailedText; }));
  EXPECT_FALSE(app.Shown("TicketOffer1"));
  app.ServeOffersOnFakeHttp();
  app.Press("OffersRetryButton");
  ASSERT_TRUE(app.RunUntil([&] { return app.Shown("TicketOffer3/ConvertButtonGB"); }));
  EXPECT_EQ(app.Text("OffersStatusText"), "");
  EXPECT_EQ(app.Offer(2).OfferID, "five");
  EXPECT_EQ(app.Offer(2).CoinPrice, 20);
  EXPECT_EQ(app.Offer(2).ticketQ, 5);
  EXPECT_EQ(app.Text("TicketOffer3/Heading"), "10 tickets");
}

// Of the six entries only a and e survive. The others have an empty id, a price that is not a
// number, a price of zero and a negative ticket count. A bad entry must not stop the reading of
// those after it.
TEST(TicketExchangeTest, ReadingTheListLeavesOutOffersThatAreNotWellFormed) {
  const auto offers = ReadTicketOffers(
      "OfferID:a|OfferCoins:5|OfferTickets:1;OfferID:|OfferCoins:5|OfferTickets:1;OfferID:b|OfferCoins:x|OfferTickets:1;"
      "OfferID:c|OfferCoins:0|OfferTickets:1;OfferID:d|OfferCoins:7|OfferTickets:-2;OfferID:e|OfferCoins:9|OfferTickets:3;");
  ASSERT_EQ(offers.size(), 2u);
  EXPECT_EQ(offers[0].id, "a");
  EXPECT_EQ(offers[1].id, "e");
  EXPECT_EQ(offers[1].coinPrice, 9);
  EXPECT_EQ(offers[1].tickets, 3);
  EXPECT_TRUE(ReadTicketOffers("No Data").empty());
}

TEST(TicketExchangeTest, APurchaseSendsTheOffersIdAndStoresTheServersTotals) {
  ExchangeApp app;
  test::ScriptedGameServer& server = app.Serve();
  // The reply is held back until this turns true, so the Loading check below cannot lose a race
  // against the answer.
  auto answer = std::make_shared<std::atomic<bool>>(false);
  server.SetReplyAfter(kExchange, "Record updated successfully|PaidTickets:1|Tickets:2|Coins:0", answer);
  app.OpenWith("1", "5");
  app.Buy(1);
  EXPECT_EQ(app.Offer(1).State(), PurchaseRowState::Loading);
  *answer = true;
  ASSERT_TRUE(app.RunUntilState(1, PurchaseRowState::Done));
  EXPECT_EQ(app.Stored(keys::TicketTotal), "2");
  EXPECT_EQ(app.Stored(keys::CoinTotal), "0");
  // The row's message is the answer's text before the first "|".
  EXPECT_EQ(app.Offer(1).wwwText, "Record updated successfully");
  const auto forms = server.FormsTo(kExchange);
  ASSERT_EQ(forms.size(), 1u);
  // The form names the offer but carries no price and no ticket count, so the amounts are the
  // server's to decide.
  EXPECT_EQ(test::FieldNames(forms[0]), (std::vector<std::string>{"userIDstring", "userEmailstring", "offerstring",
                                                                  "requestidstring", "tokenstring"}));
  EXPECT_EQ(forms[0].Get("offerstring"), "one");
  // The new totals come with the exchange's own answer; no separate currency update may be sent.
  EXPECT_TRUE(server.FormsTo(std::string(protocol::endpoints::kUpdateCurrency)).empty());

  // 1.4 seconds is just short of the 1.5 that Done lasts, and the further 0.2 passes it. In
  // between, the store already says 0 coins while the label still says 5.
  app.RunSeconds(1.4f);
  EXPECT_EQ(app.Offer(1).State(), PurchaseRowState::Done) << "Done shows for 1.5 seconds";
  EXPECT_EQ(app.Text("CoinTotalText"), "5") << "the wallet refreshes when the row is back at rest";
  app.RunSeconds(0.2f);
  EXPECT_EQ(app.Offer(1).State(), PurchaseRowState::Convert);
  EXPECT_TRUE(app.Shown("TicketOffer1/ConvertButtonGB"));
  EXPECT_FALSE(app.Shown("TicketOffer1/DoneButtonGB"));
  EXPECT_EQ(app.Text("TicketTotalText"), "2");
  EXPECT_EQ(app.Text("CoinTotalText"), "0");
  EXPECT_EQ(app.Offer(1).cointotal, 0);
}

TEST(TicketExchangeTest, OneCoinBelowThePriceShowsErrorSaysWhyAndSendsNothing) {
  ExchangeApp app;
  test::ScriptedGameServer& server = app.Serve();
  app.OpenWith("1", "4");
  app.Buy(1);
  // The price is 5 and the player holds 4, so the row fails on the spot with no frame run and no
  // Loading state.
  EXPECT_EQ(app.Offer(1).State(), PurchaseRowState::Error);
  EXPECT_TRUE(app.Shown("TicketOffer1/ErrorButtonGB"));
  EXPECT_EQ(app.ErrorText(), "Not Enough Coins: it takes 5, you hold 4") << "not the same as a server that is down";
  app.RunSeconds(1.4f);
  EXPECT_EQ(app.Offer(1).State(), PurchaseRowState::Error);
  app.RunSeconds(0.2f);
  EXPECT_EQ(app.Offer(1).State(), PurchaseRowState::Convert);
  EXPECT_TRUE(server.FormsTo(kExchange).empty());
  EXPECT_EQ(app.Stored(keys::CoinTotal), "4");
}

// Too few coins lead on to the coin view, whose ways to earn them each lead to their screen.
TEST(TicketExchangeTest, TooFewCoinsLeadOnToWhereCoinsAreEarned) {
  const struct {
    const char* control;
    std::string_view screen;
  } cases[] = {{"WalkCard/WalkButton", screens::StepCounter}, {"CoinDropCard/CoinDropButton", screens::CoinDrop}};
  for (const auto& c : cases) {
    const test::TableCase row(c.control);
    // Each case needs its own app, because pressing its control leaves the exchange screen.
    ExchangeApp app;
    app.Serve();
    app.OpenWith("1", "4");
    EXPECT_FALSE(app.Shown("EarnCoinsButton"));
    app.Buy(1);
    ASSERT_TRUE(app.Shown("EarnCoinsButton"));
    app.Press("EarnCoinsButton");
    // Long enough for the slide to the coin view to finish; the scrollbar then stands at 1, where
    // 0 is the ticket view.
    app.RunSeconds(1.5f);
    EXPECT_FALSE(app.Shown("EarnCoinsButton"));
    EXPECT_FLOAT_EQ(app.Control<engine::Scrollbar>("SB").Value(), 1.0f) << "the coin view";
    app.Press(c.control);
    EXPECT_TRUE(app.WaitForScreen(c.screen));
  }
}

// The player starts with 3 tickets and 50 coins and buys the offer of 5 tickets for 20 coins, so a
// success leaves 8 and 30. A refusal that carries totals is stored as well, taking the coins from
// 50 to 12. An error page carries none, so the stored totals stay and a general message is shown
// in place of its body.
TEST(TicketExchangeTest, StoresWhatTheServerAnswersAndSaysWhyARefusalHappened) {
  const struct {
    const char* what;
    int status;
    std::string body;
    bool bought;
    std::string tickets, coins, message;
  } cases[] = {
      {"bought", 200, "Record updated successfully|PaidTickets:5|Tickets:8|Coins:30", true, "8", "30", ""},
      {"refused", 200, "Error: not enough coins|Tickets:3|Coins:12", false, "3", "12", "Error: not enough coins"},
      {"an error page", 500, "<html>oops</html>", false, "3", "50", "Error Please Try Again"},
  };
  for (const auto& answer : cases) {
    const test::TableCase row(answer.what);
    ExchangeApp app;
    app.Serve().SetReply(kExchange, answer.body, answer.status);
    app.OpenWith("3", "50");
    app.Buy(2);
    ASSERT_TRUE(app.RunUntilState(2, answer.bought ? PurchaseRowState::Done : PurchaseRowState::Error));
    EXPECT_EQ(app.Stored(keys::TicketTotal), answer.tickets);
    EXPECT_EQ(app.Stored(keys::CoinTotal), answer.coins);
    EXPECT_EQ(app.ErrorText(), answer.message);
    // Done and Error both last 1.5 seconds, and either way the row must be ready for another
    // purchase.
    app.RunSeconds(1.6f);
    EXPECT_EQ(app.Offer(2).State(), PurchaseRowState::Convert);
    EXPECT_TRUE(app.Interactable("TicketOffer2/ConvertButtonGB"));
  }
}

// A timeout does not tell whether the purchase went through, so the row keeps its request id and
// sends it again. The answer to the resend settles it at 2 tickets and 5 coins, one payment of 5
// from the 10 held.
TEST(TicketExchangeTest, ALostAnswerSaysSoAndBuyingAgainSendsTheSamePurchase) {
  ExchangeApp app;
  app.ServeOffersOnFakeHttp();
  app.FakeHttp().SetReply(app.Url(kExchange), platform::MakeHttpTimeout());
  app.OpenWith("1", "10");
  app.Buy(1);
  ASSERT_TRUE(app.RunUntilState(1, PurchaseRowState::Error));
  EXPECT_EQ(app.ErrorText(), "Request Timeout Please Try Again");
  EXPECT_EQ(app.Stored(keys::CoinTotal), "10");
  // The row has to be back at Convert before Buy can press it again.
  app.RunSeconds(1.6f);

  // The server had applied it: the phone's copy says 10 coins, the resend is answered with 5.
  app.FakeHttp().SetReply(app.Url(kExchange),
                          platform::MakeHttpReply("Record updated successfully|PaidTickets:1|Tickets:2|Coins:5"));
  app.Buy(1);
  ASSERT_TRUE(app.RunUntilState(1, PurchaseRowState::Done));
  const auto calls = app.Purchases();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].form.Get("requestidstring"), calls[0].form.Get("requestidstring"));
  EXPECT_EQ(app.Stored(keys::TicketTotal), "2");
  EXPECT_EQ(app.Stored(keys::CoinTotal), "5");

  // The player now holds 5 coins, exactly the price, which is enough for a third purchase.
  ASSERT_TRUE(app.RunUntilState(1, PurchaseRowState::Convert));
  app.Buy(1);
  ASSERT_TRUE(app.RunUntilState(1, PurchaseRowState::Done));
  ASSERT_EQ(app.Purchases().size(), 3u);
  EXPECT_NE(app.Purchases()[2].form.Get("requestidstring"), calls[0].form.Get("requestidstring"))
      << "a settled purchase lets the next one be new";
}

// This answer ends the login, unlike a refusal such as "Error: not enough coins", which leaves the
// player on the screen.
TEST(TicketExchangeTest, ARefusedSessionLogsThePlayerOut) {
  ExchangeApp app;
  app.Serve().SetReply(kExchange, "Error: session");
  app.OpenWith("1", "10");
  app.Buy(1);
  EXPECT_TRUE(app.ArrivesToLogInAgain("walker@example.com"));
}

// One purchase at a time holds across all rows, from the Confirm press until the buying row is
// back at Convert.
TEST(TicketExchangeTest, TheOtherOffersWaitUntilAPurchaseIsBackAtRest) {
  ExchangeApp app;
  app.ServeOffersOnFakeHttp();
  const std::string url = app.Url(kExchange);
  app.FakeHttp().SetReply(url, platform::MakeHttpReply("Record updated successfully|Tickets:1|Coins:95"));
  app.OpenWith("0", "100");
  app.Press("TicketOffer3/ConvertButtonGB");  // the player had the third offer ready to confirm
  // Held only now, because the list of offers comes through the same client and had to arrive
  // first.
  app.FakeHttp().Hold(true);
  app.Buy(1);
  ASSERT_EQ(app.Offer(1).State(), PurchaseRowState::Loading);
  // The block covers a row at rest and also one already waiting at Confirm.
  EXPECT_FALSE(app.Interactable("TicketOffer2/ConvertButtonGB"));
  EXPECT_FALSE(app.Interactable("TicketOffer3/ConfirmButtonGB"));
  app.Offer(3).convertItem();  // even a call from code does not start a second purchase
  EXPECT_EQ(app.FakeHttp().CallsTo(url).size(), 1u);

  app.FakeHttp().Hold(false);
  ASSERT_TRUE(app.RunUntilState(1, PurchaseRowState::Done));
  EXPECT_FALSE(app.Interactable("TicketOffer3/ConfirmButtonGB")) << "the first purchase's totals are not final yet";
  ASSERT_TRUE(app.RunUntilState(1, PurchaseRowState::Convert));
  // Gives the other rows a frame to take up that the purchase is over.
  app.RunFrame();
  ASSERT_TRUE(app.Interactable("TicketOffer3/ConfirmButtonGB"));
  // The totals follow on from the first purchase: 95 - 35 = 60 coins and 1 + 10 = 11 tickets.
  app.FakeHttp().SetReply(url, platform::MakeHttpReply("Record updated successfully|Tickets:11|Coins:60"));
  app.Press("TicketOffer3/ConfirmButtonGB");
  // The row has just left Confirm, so Convert here means the whole purchase has run its course.
  ASSERT_TRUE(app.RunUntilState(3, PurchaseRowState::Convert));
  const auto calls = app.FakeHttp().CallsTo(url);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].form.Get("offerstring"), "ten");
  EXPECT_EQ(app.Stored(keys::TicketTotal), "11");
  EXPECT_EQ(app.Stored(keys::CoinTotal), "60");
}

}  // namespace
}  // namespace brisk::app::wallet
