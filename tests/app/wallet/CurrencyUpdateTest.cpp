// The currency update exchange against a scripted server on loopback: what it sends and what each
// kind of answer means to its callers.

#include <optional>

#include "app/wallet/CurrencyUpdate.h"
#include "engine/Component.h"
#include "WalletHarness.h"

namespace brisk::app::wallet {
namespace {

constexpr std::string_view kUpdateCurrency = "/Brisklane/ServerPHP/UpdateCurrency.php";

// A caller of the exchange, as the controllers are: a routine of its own awaits it.
class ExchangeCaller : public engine::Component {
 public:
  explicit ExchangeCaller(AppContext& context) : context_(context) {}
  void Send(CurrencyUpdate update) { StartCoroutine(SendData(std::move(update))); }
  std::optional<CurrencyUpdateResult> result;

 private:
  engine::Routine<> SendData(CurrencyUpdate update) {
    result = co_await ExchangeCurrency(context_, std::move(update));
  }
  AppContext& context_;
};

class CurrencyUpdateTest : public test::WalletTest {
 protected:
  CurrencyUpdateResult Exchange() {
    auto& caller = app.CreateObject("Caller").AddComponent<ExchangeCaller>(context);
    caller.Send({"7", "walker@example.com", "3", "0"});
    EXPECT_TRUE(RunUntil([&] { return caller.result.has_value(); }));
    return caller.result.value_or(CurrencyUpdateResult{});
  }
};

TEST_F(CurrencyUpdateTest, SendsBothTotalsInOrderWithTheSessionLast) {
  LogIn("1", "10");
  server.SetReply(kUpdateCurrency, "Record updated successfully");
  const CurrencyUpdateResult result = Exchange();
  EXPECT_TRUE(result.answered);
  const auto forms = server.FormsTo(kUpdateCurrency);
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_EQ(test::FieldNames(forms[0]),
            (std::vector<std::string>{"userIDstring", "userEmailstring", "ticketstring", "coinsstring", "tokenstring"}));
  EXPECT_EQ(forms[0].Get("userIDstring"), "7");
  EXPECT_EQ(forms[0].Get("userEmailstring"), "walker@example.com");
  EXPECT_EQ(forms[0].Get("ticketstring"), "3");
  EXPECT_EQ(forms[0].Get("coinsstring"), "0");
  EXPECT_EQ(forms[0].Get("tokenstring"), "session-token");
  EXPECT_TRUE(LogHas("Record updated successfully")) << "the reply is logged";
}

struct AnswerCase {
  const char* what;
  int status;
  std::string body;
  bool answered;
  std::string errorText;
  std::string_view message;  // the caller's error line when not answered
};

class CurrencyUpdateAnswerTest : public CurrencyUpdateTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(CurrencyUpdateAnswerTest, CountsOnlyAnAnswerBelowStatus400) {
  const AnswerCase& answer = GetParam();
  LogIn("1", "10");
  server.SetReply(kUpdateCurrency, answer.body, answer.status);
  const CurrencyUpdateResult result = Exchange();
  EXPECT_EQ(result.answered, answer.answered) << answer.what;
  EXPECT_EQ(result.reply, answer.answered ? answer.body : "") << answer.what;
  EXPECT_EQ(result.errorText, answer.errorText) << answer.what;
  if (!answer.answered) {
    EXPECT_EQ(result.ErrorMessage(), answer.message) << answer.what;
    EXPECT_TRUE(LogHas(answer.errorText)) << answer.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, CurrencyUpdateAnswerTest,
    ::testing::Values(AnswerCase{"stored", 200, "Record updated successfully", true, "", {}},
                      AnswerCase{"refused", 200, "", true, "", {}},
                      AnswerCase{"error page", 500, "<html>Internal Server Error</html>", false, "HTTP error 500",
                                 "Error Please Try Again"},
                      AnswerCase{"not found", 404, "Not Found", false, "HTTP error 404", "Error Please Try Again"}));

TEST_F(CurrencyUpdateTest, ATimeoutAndARefusedConnectionAreNoAnswer) {
  LogIn("1", "10");
  UseFakeHttp();
  fake.http->SetReply(context.ServerUrl(kUpdateCurrency), platform::MakeHttpTimeout());
  CurrencyUpdateResult result = Exchange();
  EXPECT_FALSE(result.answered);
  EXPECT_EQ(result.errorText, "Request timeout");
  EXPECT_EQ(result.ErrorMessage(), "Request Timeout Please Try Again");
  ASSERT_EQ(fake.http->CallsTo(context.ServerUrl(kUpdateCurrency)).size(), 1u);
  EXPECT_EQ(fake.http->CallsTo(context.ServerUrl(kUpdateCurrency))[0].timeoutSeconds, 10);

  UseFakeHttp();  // back to the real client, towards a port nobody listens on
  fake.platform->config.serverBaseUrl = "http://127.0.0.1:" + std::to_string(test::UnusedLoopbackPort());
  result = Exchange();
  EXPECT_FALSE(result.answered);
  EXPECT_FALSE(result.errorText.empty());
  EXPECT_EQ(result.ErrorMessage(), "Error Please Try Again");
}

}  // namespace
}  // namespace brisk::app::wallet
