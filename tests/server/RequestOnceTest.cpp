// Every request that moves value acts once under its request id: a repeat, one after the other or
// at the same moment on other connections, gets the first answer and changes nothing; the same id
// with other fields is refused; an answer lost on the way leaves the next press of the same
// operation acting once.

#include <future>
#include <thread>
#include <vector>

#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"
#include "protocol/MoneyReply.h"
#include "protocol/ReplyTexts.h"
#include "support/RawConnection.h"
#include "support/TableCase.h"
#include "support/TestServer.h"

namespace brisk::server::testing {
namespace {

namespace fields = protocol::fields;
namespace paths = protocol::endpoints;
namespace replies = protocol::replies;
using protocol::MoneyReply;
using protocol::WalletTotals;

// One money request of each kind, as a form built with a given request id.
struct MoneyRequest {
  const char* what;
  std::string_view path;
  // Takes the request id as an argument, so a test can build the same form again for a repeat, or
  // keep one form and post it from several connections.
  std::function<protocol::UrlForm(const TestPlayer&, const std::string& id)> form;
};

class RequestOnceTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    ann_ = SignUp("Ann", "ann@example.com");
    competition_ = AddCompetition("Bike", 3600, "1");
    ASSERT_TRUE(Admin().AddComingSoon("Scooter", "3").Ok());
    AdvanceClock(30 * 60);  // room for a step claim at the walking pace
    // Tickets come first, then coins. The tests below that compare with WalletTotals{20, 200}
    // depend on these two figures.
    SetWallet(ann_, 20, 200);
  }

  std::vector<MoneyRequest> Requests() const {
    // The entry's lambda captures this copy by value, so the returned requests do not refer back
    // to the fixture.
    const std::string competition = competition_;
    return {
        {"exchange", paths::kExchangeTickets,
         [](const TestPlayer& p, const std::string& id) { return MoneyForm(p, {{fields::kOffer, "1"}}, id); }},
        {"step claim", paths::kClaimSteps,
         [](const TestPlayer& p, const std::string& id) {
           return MoneyForm(p, {{fields::kSteps, "1000"}, {fields::kView, ""}}, id);
         }},
        {"entry", paths::kEnterComp,
         [competition](const TestPlayer& p, const std::string& id) {
           return MoneyForm(p, {{fields::kUserName, p.name}, {fields::kCompName, "Bike"}, {fields::kCompID, competition},
                                {fields::kAnswer, "True"}},
                            id);
         }},
        {"vote", paths::kUpdateComingSoonComps,
         [](const TestPlayer& p, const std::string& id) {
           // The vote form carries the total it would reach, not an increment: SetUp lists Scooter
           // at 3, so one more vote sends 4. It is built with Form and so adds the request id and
           // the token itself.
           return Form({{fields::kComingSoonName, "Scooter"}, {fields::kVoteTotal, "4"}, {fields::kRequestId, id},
                        {fields::kToken, p.token}});
         }},
        {"coin drop start", paths::kStartCoinDrop,
         [](const TestPlayer& p, const std::string& id) { return MoneyForm(p, {}, id); }},
    };
  }

  TestPlayer ann_;
  std::string competition_;
};

TEST_P(RequestOnceTest, ARepeatGetsTheFirstAnswerAndActsOnce) {
  for (const MoneyRequest& request : Requests()) {
    const test::TableCase row(request.what);
    const auto rowsBefore = LedgerOf(ann_).size();
    const std::string id = NewTestRequestId();
    const auto first = Reply(request.path, request.form(ann_, id));
    // A refusal repeated three times would also match the first answer, so the first one must be
    // known to have succeeded before the repeats mean anything. Only the start of the text is
    // tested.
    ASSERT_EQ(MoneyReply::Read(first).text.rfind("Error", 0), std::string::npos) << first;
    const WalletTotals after = WalletOf(ann_);
    // The whole reply is compared, totals included, so a repeat must give back the answer as it
    // was first sent.
    for (int again = 0; again < 3; ++again) EXPECT_EQ(Reply(request.path, request.form(ann_, id)), first);
    EXPECT_EQ(WalletOf(ann_), after);
    // One row for the four posts: the first request of each kind writes exactly one ledger row,
    // and the three repeats write none.
    EXPECT_EQ(LedgerOf(ann_).size(), rowsBefore + 1);
  }
}

TEST_P(RequestOnceTest, CopiesArrivingAtOnceActOnce) {
  constexpr int kCopies = 8;
  for (const MoneyRequest& request : Requests()) {
    const test::TableCase row(request.what);
    const auto rowsBefore = LedgerOf(ann_).size();
    const std::string id = NewTestRequestId();
    const protocol::UrlForm form = request.form(ann_, id);
    std::vector<std::future<std::string>> answers;
    for (int copy = 0; copy < kCopies; ++copy) {
      // Each copy runs on a thread and a connection of its own; sharing one client could put the
      // requests in line instead of letting them meet in the server. The references to request and
      // form stay valid because every future is waited for below, within the same pass of the
      // loop.
      answers.push_back(std::async(std::launch::async, [this, &request, &form] {
        TestHttpClient own(Port());
        return own.Post(request.path, form).body;
      }));
    }
    std::vector<std::string> replies;
    for (auto& answer : answers) replies.push_back(answer.get());
    // Whichever copy the server acted on, all eight must carry its answer; the ledger count then
    // shows that only one of them acted.
    for (const auto& reply : replies) EXPECT_EQ(reply, replies.front());
    EXPECT_EQ(LedgerOf(ann_).size(), rowsBefore + 1);
  }
}

TEST_P(RequestOnceTest, TheSameIdWithOtherFieldsIsRefused) {
  const std::string id = NewTestRequestId();
  ASSERT_EQ(MoneyReply::Read(Reply(paths::kExchangeTickets, MoneyForm(ann_, {{fields::kOffer, "1"}}, id))).text,
            replies::kRecordUpdated);
  const WalletTotals after = WalletOf(ann_);
  // Only the offer differs from the accepted request, 3 instead of 1. The refusal still reports
  // the wallet, which must be as the first exchange left it.
  const auto other = MoneyReply::Read(Reply(paths::kExchangeTickets, MoneyForm(ann_, {{fields::kOffer, "3"}}, id)));
  EXPECT_EQ(other.text, replies::kRequestIdReused);
  EXPECT_EQ(other.totals, after);
  // An id is taken across all the endpoints tried here, not per path: used for an exchange, it
  // cannot start a coin drop either.
  const auto elsewhere = MoneyReply::Read(Reply(paths::kStartCoinDrop, MoneyForm(ann_, {}, id)));
  EXPECT_EQ(elsewhere.text, replies::kRequestIdReused);
  EXPECT_EQ(WalletOf(ann_), after);
}

TEST_P(RequestOnceTest, RequestsWithoutAWellFormedIdChangeNothing) {
  for (const std::string id : {"", "short", "AAAAAAAAAAAAAAAAAAAAAB", "AAAAAAAAAAAAAAAAAAAA+A"}) {
    const test::TableCase row(id);
    protocol::UrlForm form;
    // MoneyForm called without an id still gives a request the server accepts, as the last test
    // here shows, so this form is put together field by field and the id goes out exactly as
    // listed, the empty one included.
    form.Add(std::string(fields::kUserID), ann_.id).Add(std::string(fields::kUserEmail), ann_.email);
    form.Add(std::string(fields::kOffer), "1").Add(std::string(fields::kRequestId), id);
    form.Add(std::string(fields::kToken), ann_.token);
    const auto reply = MoneyReply::Read(Reply(paths::kExchangeTickets, form));
    EXPECT_EQ(reply.text, replies::kBadRequestId);
    EXPECT_EQ(reply.totals, (WalletTotals{20, 200}));
  }
  EXPECT_EQ(WalletOf(ann_), (WalletTotals{20, 200}));
}

TEST_P(RequestOnceTest, AnAnswerLostAfterTheServerActedIsGivenAgainToTheNextPress) {
  const std::string id = NewTestRequestId();
  const protocol::UrlForm form = MoneyForm(ann_, {{fields::kOffer, "2"}}, id);
  {
    // The phone's connection drops before the answer arrives, as on a train going into a tunnel.
    RawConnection lost(Port());
    const std::string body = form.Encode();
    ASSERT_TRUE(lost.Send("POST " + std::string(paths::kExchangeTickets) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                          "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                          std::to_string(body.size()) + "\r\n\r\n" + body));
    // The answer is never read. The connection is held open until the wallet changes, so the
    // server has acted before the block ends and drops it; closing right after sending could lose
    // the request instead of the answer. The wait gives up after 500 rounds of 10 ms, about five
    // seconds, and the assertion below then fails.
    for (int wait = 0; wait < 500 && WalletOf(ann_) == WalletTotals{20, 200}; ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  // Offer 2 gives 5 tickets for 20 coins: 20 + 5 = 25 and 200 - 20 = 180. Acting a second time
  // would leave 30 and 160, which the checks after the repeat would catch.
  ASSERT_EQ(WalletOf(ann_), (WalletTotals{25, 180})) << "the server acted on the request whose answer was lost";
  const auto again = MoneyReply::Read(Reply(paths::kExchangeTickets, form));
  EXPECT_EQ(again.text, replies::kRecordUpdated);
  EXPECT_EQ(again.totals, (WalletTotals{25, 180}));
  EXPECT_EQ(WalletOf(ann_), (WalletTotals{25, 180}));
}

TEST_P(RequestOnceTest, KeptAnswersAreForgottenAfterThirtyDays) {
  const std::string id = NewTestRequestId();
  const auto form = MoneyForm(ann_, {{fields::kOffer, "1"}}, id);
  ASSERT_EQ(MoneyReply::Read(Reply(paths::kExchangeTickets, form)).text, replies::kRecordUpdated);
  // The argument is a cut-off time and the result is the number of answers removed. With a cut-off
  // one second ago the answer just kept is too new, so 0; one second ahead takes it in, so 1.
  auto kept = AdminStore().PruneRequestAnswers(Now() - 1);
  ASSERT_TRUE(kept.Ok()) << kept.ErrorText();
  EXPECT_EQ(*kept, 0);
  auto pruned = AdminStore().PruneRequestAnswers(Now() + 1);
  ASSERT_TRUE(pruned.Ok()) << pruned.ErrorText();
  EXPECT_EQ(*pruned, 1);

  // A server prunes what is thirty days old when it starts (and every hour after).
  ASSERT_EQ(MoneyReply::Read(Reply(paths::kExchangeTickets, MoneyForm(ann_, {{fields::kOffer, "1"}}))).text,
            replies::kRecordUpdated);
  // The clock has to move before the restart, because the pruning under test happens as the server
  // starts.
  AdvanceClock(31 * 24 * 60 * 60);
  StopServer();
  StartServer();
  // This cut-off would take in any answer still kept, so a count of 0 means that the starting
  // server had already removed it.
  auto left = AdminStore().PruneRequestAnswers(Now() + 1);
  ASSERT_TRUE(left.Ok()) << left.ErrorText();
  EXPECT_EQ(*left, 0);
}

BRISK_ON_EVERY_STORE(RequestOnceTest);

}  // namespace
}  // namespace brisk::server::testing
