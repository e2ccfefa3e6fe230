// Coming-soon totals and the vote rule: a sent total of the current total plus one, or lower,
// counts exactly one vote; a higher one is refused; concurrent votes are never lost; each vote
// takes its coin off the voter together with the vote.

#include <atomic>
#include <thread>
#include <vector>

#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"
#include "protocol/MoneyReply.h"
#include "protocol/TaggedReply.h"
#include "support/TableCase.h"
#include "support/TestServer.h"

namespace brisk::server::testing {
namespace {

namespace fields = protocol::fields;
namespace paths = protocol::endpoints;

// Each test starts from one coming-soon prize at a total of 41 and one signed-up player. Votes and
// reads go through the server's public endpoints, and the ledger is read through the admin side,
// so a vote's count and its charge are checked apart.
class VotesTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without the
    // prize.
    ASSERT_TRUE(Admin().AddComingSoon("Electric Scooter", "41").Ok());
    player_ = SignUp("Ann", "ann@example.com");
  }
  // The reply's text; its totals are the wallet's tests' concern.
  std::string Vote(const std::string& total, const std::string& token, const std::string& name = "Electric Scooter") {
    // Every call takes a fresh request id, so sending the same total twice makes two votes and not
    // two copies of one request.
    return protocol::MoneyReply::Read(Reply(paths::kUpdateComingSoonComps,
                                            Form({{fields::kComingSoonName, name},
                                                  {fields::kVoteTotal, total},
                                                  {fields::kRequestId, NewTestRequestId()},
                                                  {fields::kToken, token}})))
        .text;
  }
  // A failed read marks the test as failed and gives an empty string, so the error is never
  // dereferenced.
  std::string Ledger() {
    auto ledger = Admin().PlayerLedger(std::stoll(player_.id));
    EXPECT_TRUE(ledger.Ok()) << ledger.ErrorText();
    return ledger.Ok() ? *ledger : std::string();
  }
  std::string Total() {
    return protocol::GetDataValue(
        Reply(paths::kGetAllComingSoonComps, Form({{fields::kComingSoonName, "Electric Scooter"}})), "VoteTotal:");
  }
  TestPlayer player_;
};

TEST_P(VotesTest, TotalsByName) {
  EXPECT_EQ(Reply(paths::kGetAllComingSoonComps, Form({{fields::kComingSoonName, "Electric Scooter"}})), "VoteTotal:41");
  EXPECT_EQ(Reply(paths::kGetComingSoonComps, Form({{fields::kComingSoonName, "Electric Scooter"}})),
            "CompName:Electric Scooter|VoteTotal:41");
  // Names match exactly, case included, and a name holding SQL quotes is just one more unknown
  // name.
  for (const char* unknown : {"Tablet", "electric scooter", "", "' OR '1'='1"}) {
    const test::TableCase row(unknown);
    EXPECT_EQ(Reply(paths::kGetAllComingSoonComps, Form({{fields::kComingSoonName, unknown}})), "No Data");
    EXPECT_EQ(Reply(paths::kGetComingSoonComps, Form({{fields::kComingSoonName, unknown}})), "No Data");
  }
}

TEST_P(VotesTest, VoteRule) {
  struct Case {
    const char* what;
    std::string sent;
    std::string token;
    std::string reply;
    const char* totalAfter;
  };
  // The rows share one running total, so their order matters: each starts from the totalAfter of
  // the row before. At 43, a sent 40 is not above 44, so it adds one and gives 44; at 45 the
  // highest total taken is 46, so 47 is refused. The session rows send 46, which a valid token
  // would get counted.
  const Case cases[] = {
      {"current plus one", "42", player_.token, "Record updated successfully", "42"},
      {"plus one again", "43", player_.token, "Record updated successfully", "43"},
      {"lower: another vote came first", "40", player_.token, "Record updated successfully", "44"},
      {"zero counts one too", "0", player_.token, "Record updated successfully", "45"},
      {"higher than plus one", "47", player_.token, "Error", "45"},
      {"far higher", "2147483647", player_.token, "Error", "45"},
      {"not a number", "46abc", player_.token, "Error", "45"},
      {"negative", "-1", player_.token, "Error", "45"},
      {"empty", "", player_.token, "Error", "45"},
      {"no session", "46", "", "Error: session", "45"},
      {"made-up session", "46", std::string(43, 'Q'), "Error: session", "45"},
  };
  for (const auto& c : cases) {
    const test::TableCase row(c.what);
    EXPECT_EQ(Vote(c.sent, c.token), c.reply);
    EXPECT_EQ(Total(), c.totalAfter);
  }
  // The session is valid and the total low, so only the name can cause this refusal.
  EXPECT_EQ(Vote("1", player_.token, "Unknown"), "Error");
}

TEST_P(VotesTest, AVoteChargesOneCoinWithItsLedgerRowAndNeedsACoin) {
  SetWallet(player_, 4, 1);
  EXPECT_EQ(Vote("42", player_.token), "Record updated successfully");
  EXPECT_EQ(Total(), "42");
  const std::string afterVote = Ledger();
  EXPECT_NE(afterVote.find("vote\tUpdateComingSoonComps.php\t4 -> 4\t1 -> 0"), std::string::npos) << afterVote;

  // 43 is the right next total, so the empty purse alone refuses it.
  EXPECT_EQ(Vote("43", player_.token), "Error: not enough coins");
  EXPECT_EQ(Total(), "42") << "a refused vote is not counted";
  // Comparing the whole text shows that the refusal wrote no row at all.
  EXPECT_EQ(Ledger(), afterVote);
}

TEST_P(VotesTest, ConcurrentVotesAreNeverLost) {
  constexpr int kThreads = 8;
  constexpr int kVotesEach = 15;
  // 8 threads times 15 votes need exactly 120 coins. A vote charged twice, or a cheat that cost a
  // coin, would leave a later vote unpaid and show up in refused.
  SetWallet(player_, 1, kThreads * kVotesEach);
  std::atomic<int> counted{0};
  std::atomic<int> refused{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kVotesEach; ++i) {
        // As the app does it: read the total, send it plus one. Odd threads also try a cheat.
        const auto next = std::to_string(std::stoll(Total()) + 1);
        (Vote(next, player_.token) == "Record updated successfully" ? counted : refused)++;
        // The real total ends at 161, so 999999 is always too high. Adding 1000 for an accepted
        // cheat makes the count check below fail beyond doubt.
        if (t % 2 == 1 && Vote("999999", player_.token) != "Error") counted += 1000;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(counted.load(), kThreads * kVotesEach);
  EXPECT_EQ(refused.load(), 0);
  EXPECT_EQ(Total(), std::to_string(41 + kThreads * kVotesEach));
}

// Writes that arrive together are committed together: a vote refused for want of a coin, after its
// increment already ran, must take back only itself, never a neighbour's vote in the same commit.
TEST_P(VotesTest, RefusedVotesAmongConcurrentOnesTakeBackOnlyThemselves) {
  constexpr int kThreads = 4;
  constexpr int kVotesEach = 15;
  SetWallet(player_, 1, kThreads * kVotesEach);
  const auto bob = SignUp("Bob", "bob@example.com");
  SetWallet(bob, 1, 0);
  // Taken after Bob's wallet is emptied and before any thread starts, so every later difference
  // would come from his refused votes.
  const auto bobLedger = Admin().PlayerLedger(std::stoll(bob.id));
  std::atomic<int> annCounted{0};
  std::atomic<int> bobCounted{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 2 * kThreads; ++t) {
    const bool ann = t % 2 == 0;
    threads.emplace_back([&, ann] {
      for (int i = 0; i < kVotesEach; ++i) {
        // A sent 1 is never above the current total plus one, so the coin is the only thing that
        // can refuse a vote here: Ann has 60 for her 60 votes, Bob has none.
        if (Vote("1", ann ? player_.token : bob.token) == "Record updated successfully") ++(ann ? annCounted : bobCounted);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(annCounted.load(), kThreads * kVotesEach);
  EXPECT_EQ(bobCounted.load(), 0);
  // 41 plus Ann's 60 votes is 101; a lost vote of hers or a kept one of Bob's would change it.
  EXPECT_EQ(Total(), std::to_string(41 + kThreads * kVotesEach));
  auto bobAfter = Admin().PlayerLedger(std::stoll(bob.id));
  ASSERT_TRUE(bobAfter.Ok() && bobLedger.Ok());
  EXPECT_EQ(*bobAfter, *bobLedger);
}

BRISK_ON_EVERY_STORE(VotesTest);

}  // namespace
}  // namespace brisk::server::testing
