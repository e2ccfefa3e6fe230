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

// Each test starts with Ann just signed up, holding 1 ticket and 10 coins. The helpers send a
// request as her and split the answer into text, totals and tags; tests then compare those totals
// with WalletOf, so a reply that disagrees with the stored wallet is caught.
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
  // The steps sent are only a claim. What was paid for, and which bound cut it, comes back in the
  // reply's tags.
  MoneyReply ClaimSteps(std::int64_t steps, const std::string& view = {}, const std::string& id = {}) {
    return Send(paths::kClaimSteps, MoneyForm(ann_, {{fields::kSteps, std::to_string(steps)}, {fields::kView, view}}, id));
  }

  TestPlayer ann_;
};

TEST_P(WalletTest, UpdateCurrencyStoresNothingAndAnswersTheServersTotals) {
  // The wallet differs from both amounts sent below, so a server that stored or echoed the phone's
  // numbers could not pass.
  SetWallet(ann_, 2, 30);
  const auto reply = Send(paths::kUpdateCurrency, Form({{fields::kUserID, ann_.id},
                                                       {fields::kUserEmail, ann_.email},
                                                       {fields::kTickets, "1000000"},
                                                       {fields::kCoins, "2000000000"},
                                                       {fields::kToken, ann_.token}}));
  EXPECT_EQ(reply.text, replies::kRecordUpdated);
  EXPECT_EQ(reply.totals, (WalletTotals{2, 30}));
  EXPECT_EQ(WalletOf(ann_), (WalletTotals{2, 30}));
  // The id and email are right and only the token is wrong; the answer is then an empty body,
  // without even the totals.
  const auto refused = Reply(paths::kUpdateCurrency, Form({{fields::kUserID, ann_.id}, {fields::kUserEmail, ann_.email},
                                                          {fields::kTickets, "1"}, {fields::kCoins, "1"},
                                                          {fields::kToken, "forged"}}));
  EXPECT_EQ(refused, "");
}

TEST_P(WalletTest, TheExchangeSellsOnlyItsOwnOffers) {
  EXPECT_EQ(Client().Get(paths::kGetTicketOffers).body,
            "OfferID:1|OfferCoins:5|OfferTickets:1;OfferID:2|OfferCoins:20|OfferTickets:5;"
            "OfferID:3|OfferCoins:35|OfferTickets:10;");
  struct Case {
    const char* what;
    std::string offer;
    WalletTotals before;
    std::string_view text;
    WalletTotals after;
  };
  // Each row sets its own wallet first, so the rows do not depend on their order. Offer 3 turns 1
  // ticket and 40 coins into 11 and 5; 19 coins miss offer 2 by one. The last row sends 5, the
  // price of offer 1, which must not be taken for an id.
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
    // Refusals carry the totals too, unchanged, so the reply can be checked the same way in every
    // row.
    EXPECT_EQ(reply.totals, c.after);
    EXPECT_EQ(WalletOf(ann_), c.after);
  }
}

TEST_P(WalletTest, StepsPayAtMostWhatAWalkerCouldHaveWalked) {
  FreezeClock();  // a second gone between two claims would pay three steps more
  SetWallet(ann_, 1, 0);
  // Signed up a moment ago: nothing could have been walked yet.
  auto reply = ClaimSteps(5000);
  // A claim cut down to nothing is still answered as a success; the paid coins and the limit tag
  // tell the difference. A claim of 999 is instead refused by its own text.
  EXPECT_EQ(reply.text, replies::kRecordUpdated);
  EXPECT_EQ(reply.Get(tags::kPaidCoins), "0");
  EXPECT_EQ(reply.Get(tags::kLimited), replies::kLimitedByPace);
  EXPECT_EQ(ClaimSteps(999).text, replies::kTooFewSteps);

  AdvanceClock(10 * 60);  // 2,000 steps at the default pace of 200 a minute
  reply = ClaimSteps(1250);
  EXPECT_EQ(reply.Get(tags::kPaidSteps), "1250");
  // 2,000 steps pay 10 coins below, which is 200 steps a coin; 1250 / 200 is 6.25, and the part
  // coin is not paid.
  EXPECT_EQ(reply.Get(tags::kPaidCoins), "6");
  EXPECT_EQ(reply.Get(tags::kLimited), "");
  EXPECT_EQ(reply.totals, (WalletTotals{1, 6}));

  // The first claim left 750 of its 2,000 steps unused, and they do not carry over: this claim of
  // 3,000 is paid for 2,000, not 2,750.
  AdvanceClock(10 * 60);
  reply = ClaimSteps(3000);
  EXPECT_EQ(reply.Get(tags::kPaidSteps), "2000");
  EXPECT_EQ(reply.Get(tags::kPaidCoins), "10");
  EXPECT_EQ(reply.Get(tags::kLimited), replies::kLimitedByPace);

  // At 200 a minute this gap allows nearly 288,000 steps, so the pace would let 100,000 through
  // and only the day's bound can cut the claim.
  AdvanceClock(24 * 60 * 60 - 1);  // a day's pace, beyond the day's bound
  reply = ClaimSteps(100'000);
  EXPECT_EQ(reply.Get(tags::kLimited), replies::kLimitedByDay);
  EXPECT_EQ(WalletOf(ann_), reply.totals);
}

TEST_P(WalletTest, TheAuditFindsWhatTheLedgerDoesNotExplain) {
  SetWallet(ann_, 3, 40);
  ASSERT_EQ(Exchange("1").text, replies::kRecordUpdated);
  // A passing audit before the damage shows that the findings below come from the damage alone.
  // The wallet now holds 4 tickets and 35 coins.
  auto clean = Admin().AuditLedger();
  ASSERT_TRUE(clean.Ok()) << clean.ErrorText();
  EXPECT_NE(clean->find("every wallet of 1 players matches its ledger"), std::string::npos) << *clean;

  ledgerBrokenOnPurpose_ = true;
  // The wallet changes with no ledger row to match, so it holds 1035 coins while the ledger still
  // adds up to 35.
  ASSERT_TRUE(database_->ExecuteDirectly("UPDATE players SET coins = coins + 1000").Ok());
  // One row gives two findings: it starts from 9 and 9 where the last row ended at 4 and 35, and
  // its reason is not a known one. Going from 9 to 9 it adds nothing, so the sums in the first
  // finding stay at 4 and 35.
  ASSERT_TRUE(database_->ExecuteDirectly(
                           "INSERT INTO wallet_ledger(player_id, old_tickets, old_coins, new_tickets, new_coins, "
                           "changed_at, script, reason, request_id) VALUES (" + ann_.id + ", 9, 9, 9, 9, 0, 'x', 'minted', '')")
                  .Ok());
  auto audit = Admin().AuditLedger();
  ASSERT_FALSE(audit.Ok());
  const std::string& found = audit.ErrorText();
  EXPECT_NE(found.find("player " + ann_.id + ": the wallet holds 4 tickets and 1035 coins, its ledger adds up to 4 and 35"),
            std::string::npos)
      << found;
  EXPECT_NE(found.find("starts from 9 tickets and 9 coins where the row before it ended at 4 and 35"), std::string::npos)
      << found;
  EXPECT_NE(found.find("has no known reason"), std::string::npos) << found;
}

TEST_P(WalletTest, TheOperatorsAdjustmentIsALedgerRowWithItsReason) {
  auto gift = Admin().AdjustWallet(std::stoll(ann_.id), 2, 15, "goodwill: a lost coin drop");
  ASSERT_TRUE(gift.Ok()) << gift.ErrorText();
  // The amounts are changes, not new totals: 1 and 10 from the sign-up plus 2 and 15.
  EXPECT_EQ(WalletOf(ann_), (WalletTotals{3, 25}));
  const auto rows = LedgerOf(ann_);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows.back().reason, "adjustment");
  // An adjustment keeps the operator's words in the column where a request's row names its script.
  EXPECT_EQ(rows.back().script, "goodwill: a lost coin drop");
  // Refused in turn: taking 4 tickets from a wallet of 3, changing nothing, giving a blank reason,
  // and naming a player who does not exist. All four calls run before the first check, and the
  // wallet is compared once after them.
  for (const auto& refused : {Admin().AdjustWallet(std::stoll(ann_.id), -4, 0, "refund"),
                              Admin().AdjustWallet(std::stoll(ann_.id), 0, 0, "nothing"),
                              Admin().AdjustWallet(std::stoll(ann_.id), 1, 0, " "),
                              Admin().AdjustWallet(999, 1, 0, "nobody")}) {
    EXPECT_FALSE(refused.Ok());
  }
  EXPECT_EQ(WalletOf(ann_), (WalletTotals{3, 25}));
  auto ledger = Admin().PlayerLedger(std::stoll(ann_.id));
  ASSERT_TRUE(ledger.Ok());
  // The last column is the request id; an adjustment has none and shows a dash, while the exchange
  // below shows the id it was sent with.
  EXPECT_NE(ledger->find("\tadjustment\tgoodwill: a lost coin drop\t1 -> 3\t10 -> 25\t-\n"), std::string::npos) << *ledger;
  ASSERT_EQ(Exchange("1", "AAAAAAAAAAAAAAAAAAAAAA").text, replies::kRecordUpdated);
  ledger = Admin().PlayerLedger(std::stoll(ann_.id));
  EXPECT_NE(ledger->find("\texchange\tExchangeTickets.php\t3 -> 4\t25 -> 20\tAAAAAAAAAAAAAAAAAAAAAA\n"), std::string::npos)
      << *ledger;
}

TEST_P(WalletTest, TheDatabaseItselfRefusesToChangeTheLedger) {
  SetWallet(ann_, 2, 20);
  for (const char* sql : {"UPDATE wallet_ledger SET new_coins = 999999", "DELETE FROM wallet_ledger"}) {
    const test::TableCase row(sql);
    // The SQL goes straight to the database, past the server's code, so the refusal has to come
    // from the database.
    const auto changed = database_->ExecuteDirectly(sql);
    ASSERT_FALSE(changed.Ok());
    EXPECT_NE(changed.ErrorText().find("append-only"), std::string::npos) << changed.ErrorText();
  }
  // The sign-up row and the adjustment made by SetWallet are both still there.
  EXPECT_EQ(LedgerOf(ann_).size(), 2u);
}

// The wallet history answers the session's own rows only, newest first, a page at a time, each
// with what it was for in words and both changes signed.
TEST_P(WalletTest, TheWalletHistoryPagesThroughOnesOwnRowsNewestFirst) {
  const auto ben = SignUp("Ben", "ben@example.com");
  ASSERT_EQ(Exchange("1").text, "Record updated successfully");  // 5 coins for 1 ticket
  // 21 operator adjustments of a coin each: the first call sets what she holds and writes nothing.
  for (int i = 0; i < 22; ++i) SetWallet(ann_, 2, 5 + i);
  // Written after all of Ann's rows, so a history that mixed players would show it and break her
  // count of 23.
  SetWallet(ben, 9, 9);
  // The player and the token are separate arguments, so that one player's session can be sent with
  // another's id and email.
  const auto page = [this](const TestPlayer& who, const std::string& before, const std::string& token) {
    return Reply(paths::kGetWalletHistory, Form({{fields::kUserID, who.id}, {fields::kUserEmail, who.email},
                                                  {fields::kBefore, before}, {fields::kToken, token}}));
  };

  std::vector<std::string> rows;
  std::string before;
  // 23 rows take two pages, and a third request answers that there is no more. The bound of five
  // ends the loop even if the cursor never moved on.
  for (int pages = 0; pages < 5; ++pages) {
    const auto reply = page(ann_, before, ann_.token);
    if (reply == "No Data") break;
    const auto records = protocol::SplitRecords(reply);
    EXPECT_LE(records.size(), 20u) << "a page at a time";
    for (const auto record : records) rows.emplace_back(record);
    // The oldest id read so far is the cursor for the next page, which must start strictly below
    // it.
    before = protocol::GetDataValue(rows.back(), "ID:");
  }
  ASSERT_EQ(rows.size(), 23u) << "the sign-up, the exchange and 21 adjustments";
  // Strictly falling ids also catch a row repeated where two pages meet.
  for (std::size_t i = 1; i < rows.size(); ++i) {
    EXPECT_GT(std::stoll(protocol::GetDataValue(rows[i - 1], "ID:")), std::stoll(protocol::GetDataValue(rows[i], "ID:")));
  }
  // Row 0 is the newest. The 21 adjustments fill rows 0 to 20, which puts the exchange at 21 and
  // the sign-up at 22. A change of zero has no sign.
  const struct {
    std::size_t row;
    const char* what;
    const char* tickets;
    const char* coins;
  } expected[] = {
      {0, "Adjustment by Brisklane", "0", "+1"},
      {21, "Exchange", "+1", "-5"},
      {22, "Welcome gift", "+1", "+10"},
  };
  for (const auto& e : expected) {
    const test::TableCase row(e.what);
    EXPECT_EQ(protocol::GetDataValue(rows[e.row], "What:"), e.what) << rows[e.row];
    EXPECT_EQ(protocol::GetDataValue(rows[e.row], "TicketsChange:"), e.tickets) << rows[e.row];
    EXPECT_EQ(protocol::GetDataValue(rows[e.row], "CoinsChange:"), e.coins) << rows[e.row];
    EXPECT_EQ(protocol::GetDataValue(rows[e.row], "Date:").size(), 19u) << rows[e.row];
  }

  EXPECT_EQ(page(ann_, "", ben.token), "Error: session") << "another player's session reads nothing";
  // The closing bar keeps an id such as 5 from matching the start of 50.
  EXPECT_EQ(page(ben, "", ben.token).find("ID:" + protocol::GetDataValue(rows[0], "ID:") + "|"), std::string::npos);
  // A cursor that is not a number is refused, not read as a request for the first page.
  EXPECT_EQ(page(ann_, "ten", ann_.token), "Error: beforestring is not a row id");
}

// Each row says what it was for: the competition entered, the coming-soon prize voted for, the
// steps walked; a row written before rows kept that detail is worded by its reason alone.
TEST_P(WalletTest, TheWalletHistoryWordsEachRowByWhatItWasFor) {
  SetWallet(ann_, 5, 40);
  const auto bike = AddCompetition("Mountain Bike", 3600);
  // The request calls the competition "x", yet the history must say Mountain Bike, so the words
  // cannot come from the name the phone sent.
  ASSERT_EQ(Send(paths::kEnterComp, MoneyForm(ann_, {{fields::kUserName, ann_.name},
                                                     {fields::kCompName, "x"},
                                                     {fields::kCompID, bike},
                                                     {fields::kAnswer, "True"}}))
                .text,
            "Entry recorded");
  ASSERT_TRUE(Admin().AddComingSoon("Tablet", "4").Ok());
  ASSERT_EQ(Send(paths::kUpdateComingSoonComps,
                 Form({{fields::kComingSoonName, "Tablet"}, {fields::kVoteTotal, "5"},
                       {fields::kRequestId, NewTestRequestId()}, {fields::kToken, ann_.token}}))
                .text,
            replies::kRecordUpdated);
  // Ten minutes allow 2,000 steps at the default pace; without them this claim would be cut and
  // its row worded with another number.
  AdvanceClock(10 * 60);
  ASSERT_EQ(ClaimSteps(1250).Get(tags::kPaidSteps), "1250");
  ASSERT_TRUE(Admin().AddAdCreative({"Rewarded_Android", "Still", PictureFile(), "5", ""}).Ok());
  // The started report answers with a view id, which the finished report has to send back.
  const auto view = protocol::GetDataValue(
      Reply(paths::kReportAd, Form({{fields::kUserID, ann_.id}, {fields::kUserEmail, ann_.email},
                                    {fields::kCreative, "1"}, {fields::kAdResult, "started"},
                                    {fields::kAdPurpose, "coins"}, {fields::kToken, ann_.token}})),
      tags::kViewID);
  AdvanceClock(5);
  ASSERT_EQ(Send(paths::kReportAd, MoneyForm(ann_, {{fields::kCreative, "1"}, {fields::kAdResult, "finished"},
                                                    {fields::kView, view}}))
                .text,
            replies::kRecordUpdated);
  ASSERT_EQ(Send(paths::kStartCoinDrop, MoneyForm(ann_, {})).text, replies::kRecordUpdated);
  ASSERT_EQ(Exchange("1").text, replies::kRecordUpdated);
  // The row copies the current totals to both its old and new sides, so it fits the rows before it
  // and changes nothing. It carries no detail, which is why it reads "Competition entry" and the
  // real entry names its prize.
  ASSERT_TRUE(database_
                  ->ExecuteDirectly("INSERT INTO wallet_ledger(player_id, old_tickets, old_coins, new_tickets, "
                                    "new_coins, changed_at, script, reason, request_id) SELECT id, tickets, coins, "
                                    "tickets, coins, 0, 'EnterComp.php', 'entry', '' FROM players WHERE id = " +
                                    ann_.id)
                  .Ok());

  const auto reply = Reply(paths::kGetWalletHistory, Form({{fields::kUserID, ann_.id}, {fields::kUserEmail, ann_.email},
                                                            {fields::kBefore, ""}, {fields::kToken, ann_.token}}));
  std::vector<std::string> words;
  for (const auto record : protocol::SplitRecords(reply)) words.push_back(protocol::GetDataValue(record, "What:"));
  // Newest first, so the list runs backwards through the steps above. The row inserted last has a
  // time of 0 and still leads, so the order follows the row ids and not the times.
  const std::vector<std::string> expected = {
      "Competition entry", "Exchange", "Coin drop", "Video ad", "Walk: 1,250 steps", "Vote: Tablet",
      "Entry: Mountain Bike", "Adjustment by Brisklane", "Welcome gift"};
  EXPECT_EQ(words, expected) << reply;
}

BRISK_ON_EVERY_STORE(WalletTest);

}  // namespace
}  // namespace brisk::server::testing
