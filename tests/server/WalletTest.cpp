// The server's ledger is the wallet: nothing a phone sends sets the totals, each change is one the
// server decided and wrote with its reason, and every request that moves value acts once under its
// request id, whatever copies of it arrive and whenever.

#include <algorithm>
#include <functional>
#include <future>
#include <thread>
#include <vector>

#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"
#include "protocol/MoneyReply.h"
#include "protocol/ReplyTags.h"
#include "protocol/ReplyTexts.h"
#include "support/RawConnection.h"
#include "support/TableCase.h"
#include "support/TestServer.h"

namespace brisk::server::testing {
namespace {

namespace fields = protocol::fields;
namespace paths = protocol::endpoints;
namespace replies = protocol::replies;
namespace tags = protocol::tags;
using protocol::MoneyReply;
using protocol::WalletTotals;

class WalletTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    ann_ = SignUp("Ann", "ann@example.com");
  }

  MoneyReply Send(std::string_view path, const protocol::UrlForm& form) { return MoneyReply::Read(Reply(path, form)); }

  MoneyReply Exchange(const std::string& offer, const std::string& id = {}) {
    return Send(paths::kExchangeTickets, MoneyForm(ann_, {{fields::kOffer, offer}}, id));
  }
  MoneyReply ClaimSteps(std::int64_t steps, const std::string& view = {}, const std::string& id = {}) {
    return Send(paths::kClaimSteps, MoneyForm(ann_, {{fields::kSteps, std::to_string(steps)}, {fields::kView, view}}, id));
  }

  TestPlayer ann_;
};

TEST_P(WalletTest, UpdateCurrencyStoresNothingAndAnswersTheServersTotals) {
  SetWallet(ann_, 2, 30);
  const auto reply = Send(paths::kUpdateCurrency, Form({{fields::kUserID, ann_.id},
                                                       {fields::kUserEmail, ann_.email},
                                                       {fields::kTickets, "1000000"},
                                                       {fields::kCoins, "2000000000"},
                                                       {fields::kToken, ann_.token}}));
  EXPECT_EQ(reply.text, replies::kRecordUpdated);
  EXPECT_EQ(reply.totals, (WalletTotals{2, 30}));
  EXPECT_EQ(WalletOf(ann_), (WalletTotals{2, 30}));
  const auto refused = Reply(paths::kUpdateCurrency, Form({{fields::kUserID, ann_.id}, {fields::kUserEmail, ann_.email},
                                                          {fields::kTickets, "1"}, {fields::kCoins, "1"},
                                                          {fields::kToken, "forged"}}));
  EXPECT_EQ(refused, "");
}

TEST_P(WalletTest, TheExchangeSellsOnlyItsOwnOffers) {
  EXPECT_EQ(Reply(paths::kGetTicketOffers, {}),
            "OfferID:1|OfferCoins:5|OfferTickets:1;OfferID:2|OfferCoins:20|OfferTickets:5;"
            "OfferID:3|OfferCoins:35|OfferTickets:10;");
  struct Case {
    const char* what;
    std::string offer;
    WalletTotals before;
    std::string_view text;
    WalletTotals after;
  };
  const Case cases[] = {
      {"5 coins for 1 ticket", "1", {0, 5}, replies::kRecordUpdated, {1, 0}},
      {"35 coins for 10 tickets", "3", {1, 40}, replies::kRecordUpdated, {11, 5}},
      {"coins short", "2", {0, 19}, replies::kNotEnoughCoins, {0, 19}},
      {"an offer off the list", "4", {0, 500}, replies::kUnknownOffer, {0, 500}},
      {"no offer", "", {0, 500}, replies::kUnknownOffer, {0, 500}},
      {"an offer named by its price", "5", {0, 500}, replies::kUnknownOffer, {0, 500}},
  };
  for (const Case& c : cases) {
    const test::TableCase row(c.what);
    SetWallet(ann_, c.before.tickets, c.before.coins);
    const auto reply = Exchange(c.offer);
    EXPECT_EQ(reply.text, c.text);
    EXPECT_EQ(reply.totals, c.after);
    EXPECT_EQ(WalletOf(ann_), c.after);
  }
}

TEST_P(WalletTest, StepsPayAtMostWhatAWalkerCouldHaveWalked) {
  SetWallet(ann_, 1, 0);
  // Signed up a moment ago: nothing could have been walked yet.
  auto reply = ClaimSteps(5000);
  EXPECT_EQ(reply.text, replies::kRecordUpdated);
  EXPECT_EQ(reply.Get(tags::kPaidCoins), "0");
  EXPECT_EQ(reply.Get(tags::kLimited), replies::kLimitedByPace);
  EXPECT_EQ(ClaimSteps(999).text, replies::kTooFewSteps);

  AdvanceClock(10 * 60);  // 2,000 steps at the default pace of 200 a minute
  reply = ClaimSteps(1250);
  EXPECT_EQ(reply.Get(tags::kPaidSteps), "1250");
  EXPECT_EQ(reply.Get(tags::kPaidCoins), "6");
  EXPECT_EQ(reply.Get(tags::kLimited), "");
  EXPECT_EQ(reply.totals, (WalletTotals{1, 6}));

  AdvanceClock(10 * 60);
  reply = ClaimSteps(3000);
  EXPECT_EQ(reply.Get(tags::kPaidSteps), "2000");
  EXPECT_EQ(reply.Get(tags::kPaidCoins), "10");
  EXPECT_EQ(reply.Get(tags::kLimited), replies::kLimitedByPace);

  AdvanceClock(24 * 60 * 60 - 1);  // a day's pace, beyond the day's bound
  reply = ClaimSteps(100'000);
  EXPECT_EQ(reply.Get(tags::kLimited), replies::kLimitedByDay);
  EXPECT_EQ(WalletOf(ann_), reply.totals);
}

BRISK_ON_EVERY_STORE(WalletTest);

}  // namespace
}  // namespace brisk::server::testing
