// The currency update exchange against a scripted server on loopback: what it sends and what each
// kind of answer means to its callers.

#include <optional>

#include "app/core/SettingsKeys.h"
#include "app/wallet/CurrencyUpdate.h"
#include "engine/Component.h"
#include "platform/FakeHttpClient.h"
#include "protocol/Endpoints.h"
#include "support/StubHttpServer.h"
#include "support/TableCase.h"
#include "support/app/AppHarness.h"

namespace brisk::app::wallet {
namespace {

// The tests build a logged-in app, choose what answers the update address (a scripted server, the
// fake client or a closed port) and run the exchange inside a component's coroutine while the test
// drives frames. The answer has to be in place before Exchange is called, because that call both
// sends the update and waits for the outcome. The checks then compare the returned result with
// what the server received, what the settings hold and what was logged.
constexpr std::string_view kUpdateCurrency = protocol::endpoints::kUpdateCurrency;

// A caller of the exchange, as the controllers are: a routine of its own awaits it.
class ExchangeCaller : public engine::Component {
 public:
  explicit ExchangeCaller(AppContext& context) : context_(context) {}
  void Send(CurrencyUpdate update) { StartCoroutine(SendData(std::move(update))); }
  // Empty until the exchange has finished, so having a value is the signal Exchange waits for.
  std::optional<CurrencyUpdateResult> result;

 private:
  // Takes the update by value: the coroutine can outlive the Send call that started it, and a
  // reference to Send's parameter would then dangle.
  engine::Routine<> SendData(CurrencyUpdate update) {
    result = co_await ExchangeCurrency(context_, std::move(update));
  }
  AppContext& context_;
};

// An app with a logged-in player whose exchanges a caller of the test's own makes.
class ExchangeApp : public test::AppHarness {
 public:
  ExchangeApp() {
    LogIn("7", "Wanda", "walker@example.com", "session-token");
    // Differs from the totals sent (3 and 0) and from those a server answers (4 and 9), so a check
    // on the stored totals can tell the three apart.
    SetTotals("1", "10");
  }

  // Runs frames until the caller has its result. If the wait runs out, the test is marked failed
  // and a default result comes back, so reading the empty optional never throws.
  CurrencyUpdateResult Exchange() {
    // A new caller for each call starts with an empty result, so a second exchange in the same
    // test cannot end on the first one's outcome.
    auto& caller = App().CreateObject("Caller").AddComponent<ExchangeCaller>(Context());
    caller.Send({"7", "walker@example.com", "3", "0"});
    EXPECT_TRUE(RunUntil([&] { return caller.result.has_value(); }));
    return caller.result.value_or(CurrencyUpdateResult{});
  }
};

TEST(CurrencyUpdateTest, SendsBothTotalsInOrderWithTheSessionLast) {
  ExchangeApp app;
  test::ScriptedGameServer& server = app.StartScriptedServer();
  server.SetReply(kUpdateCurrency, "Record updated successfully");
  const CurrencyUpdateResult result = app.Exchange();
  EXPECT_TRUE(result.answered);
  const auto forms = server.FormsTo(std::string(kUpdateCurrency));
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_EQ(test::FieldNames(forms[0]),
            (std::vector<std::string>{"userIDstring", "userEmailstring", "ticketstring", "coinsstring", "tokenstring"}));
  EXPECT_EQ(forms[0].Get("userIDstring"), "7");
  EXPECT_EQ(forms[0].Get("userEmailstring"), "walker@example.com");
  EXPECT_EQ(forms[0].Get("ticketstring"), "3");
  // A total of zero is still sent as a field with the text 0, not left out.
  EXPECT_EQ(forms[0].Get("coinsstring"), "0");
  EXPECT_EQ(forms[0].Get("tokenstring"), "session-token");
  EXPECT_TRUE(app.LogHas("Record updated successfully")) << "the reply is logged";
}

TEST(CurrencyUpdateTest, TheStoredTotalsAreTheServersNotTheOnesSent) {
  ExchangeApp app;
  app.StartScriptedServer().SetReply(kUpdateCurrency, "Record updated successfully|Tickets:4|Coins:9");
  const CurrencyUpdateResult result = app.Exchange();  // sends 3 tickets and 0 coins
  // Stops the test here when the reply gave no totals, since the next check dereferences them.
  ASSERT_TRUE(result.totals.has_value());
  EXPECT_EQ(*result.totals, (protocol::WalletTotals{4, 9}));
  EXPECT_EQ(app.Settings().GetText(keys::TicketTotal), "4");
  EXPECT_EQ(app.Settings().GetText(keys::CoinTotal), "9");
}

TEST(CurrencyUpdateTest, CountsOnlyAnAnswerBelowStatus400) {
  // An empty body with status 200 still counts as answered; the status decides, not the text.
  const struct {
    const char* what;
    int status;
    std::string body;
    bool answered;
    std::string errorText;
    std::string_view message;  // the caller's error line when not answered
  } cases[] = {
      {"stored", 200, "Record updated successfully", true, "", {}},
      {"refused", 200, "", true, "", {}},
      {"error page", 500, "<html>Internal Server Error</html>", false, "HTTP error 500", "Error Please Try Again"},
      {"not found", 404, "Not Found", false, "HTTP error 404", "Error Please Try Again"},
  };
  for (const auto& answer : cases) {
    const test::TableCase row(answer.what);
    // A new app for each row, so none runs on the server script or wallet of the row before.
    ExchangeApp app;
    app.StartScriptedServer().SetReply(kUpdateCurrency, answer.body, answer.status);
    const CurrencyUpdateResult result = app.Exchange();
    EXPECT_EQ(result.answered, answer.answered);
    // The body of an error page is not handed on: for the 500 row the reply is empty, not the
    // HTML.
    EXPECT_EQ(result.reply, answer.answered ? answer.body : "");
    EXPECT_EQ(result.errorText, answer.errorText);
    if (!answer.answered) {
      EXPECT_EQ(result.ErrorMessage(), answer.message);
      EXPECT_TRUE(app.LogHas(answer.errorText));
    }
  }
}

TEST(CurrencyUpdateTest, ATimeoutAndARefusedConnectionAreNoAnswer) {
  ExchangeApp app;
  // Taken before the switch to the closed port below, as the fake client's replies and recorded
  // calls are looked up by this full address.
  const std::string url = app.Url(kUpdateCurrency);
  app.FakeHttp().SetReply(url, platform::MakeHttpTimeout());
  CurrencyUpdateResult result = app.Exchange();
  EXPECT_FALSE(result.answered);
  EXPECT_EQ(result.errorText, "Request timeout");
  EXPECT_EQ(result.ErrorMessage(), "Request Timeout Please Try Again");
  ASSERT_EQ(app.FakeHttp().CallsTo(url).size(), 1u);
  // Read from the recorded call, so the limit is checked without waiting ten seconds.
  EXPECT_EQ(app.FakeHttp().CallsTo(url)[0].timeoutSeconds, 10);

  // The real client, towards a port nobody listens on.
  app.UseLoopbackServer("http://127.0.0.1:" + std::to_string(test::UnusedLoopbackPort()));
  result = app.Exchange();
  EXPECT_FALSE(result.answered);
  // The wording comes from the real client's connection failure, so only its presence is checked;
  // the player's message is fixed.
  EXPECT_FALSE(result.errorText.empty());
  EXPECT_EQ(result.ErrorMessage(), "Error Please Try Again");
}

}  // namespace
}  // namespace brisk::app::wallet
