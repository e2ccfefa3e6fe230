// The server process under wallet and vote load is killed with SIGKILL and started again on the
// same files: every write it acknowledged is there, and nothing it did not receive.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"
#include "protocol/MoneyReply.h"
#include "protocol/TaggedReply.h"
#include "server/admin/AdminCommands.h"
#include "server/domain/TextRules.h"
#include "server/store/SqliteStore.h"
#include "support/ServerProcess.h"
#include "support/TempDir.h"
#include "support/TestServer.h"
#include "support/TableCase.h"

namespace brisk::server::testing {
namespace {

namespace fields = protocol::fields;
namespace paths = protocol::endpoints;
using protocol::GetDataValue;

constexpr std::size_t kPlayers = 3;
constexpr std::size_t kVoters = 2;

// What one load thread had acknowledged when the server died, and what it was still waiting for.
struct Acknowledged {
  std::int64_t last = 0;          // wallet: the ticket total after the last acknowledged exchange; votes: the count
  bool inFlight = false;          // a request was sent and not answered
  std::vector<std::int64_t> all;  // wallet: every acknowledged ticket total
};

// One ticket for five coins, each a new operation of the player's.
protocol::UrlForm ExchangeForm(const TestPlayer& player) { return MoneyForm(player, {{fields::kOffer, "1"}}); }

class CrashRecoveryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto store = SqliteStore::Open(Db());
    ASSERT_TRUE(store.Ok()) << store.ErrorText();
    Clock clock;
    AdminCommands admin(**store, clock, dir_ / "pictures");
    ASSERT_TRUE(admin.AddComingSoon("Tablet", "0").Ok());
  }
  std::filesystem::path Db() const { return dir_ / "server.db"; }
  std::uint16_t StartServer() {
    return server_.Start({"--db", Db().string(), "--pictures", (dir_ / "pictures").string(), "--log",
                          (dir_ / "server.log").string()},
                         dir_ / "server.err");
  }

  test::TempDir tempDir_;
  const std::filesystem::path& dir_ = tempDir_.Path();
  ServerProcess server_;
};

TEST_F(CrashRecoveryTest, EveryAcknowledgedWriteSurvivesAKill) {
  const auto port = StartServer();
  ASSERT_NE(port, 0) << "see " << (dir_ / "server.err");
  TestHttpClient client(port);
  const auto signUp = [&](const std::string& email) {
    const auto reply = client.Post(paths::kSignUp, Form({{fields::kSignUpName, "P"},
                                                         {fields::kSignUpSurname, "Q"},
                                                         {fields::kSignUpEmail, email},
                                                         {fields::kSignUpCell, "1"},
                                                         {fields::kPassword, "pw"},
                                                         {fields::kReferralCode, ""},
                                                         {fields::kExternalId, ""}}))
                           .body;
    TestPlayer player{GetDataValue(reply, "UserID:"), "P", email, "pw", GetDataValue(reply, "Token:")};
    EXPECT_FALSE(player.token.empty()) << reply;
    return player;
  };
  // Exchanges and votes cost coins; every player starts rich enough for any run, by the
  // operator's adjustment on the same database file while the server runs.
  auto operatorStore = SqliteStore::Open(Db());
  ASSERT_TRUE(operatorStore.Ok()) << operatorStore.ErrorText();
  Clock clock;
  AdminCommands admin(**operatorStore, clock, dir_ / "pictures");
  const auto enrich = [&](const TestPlayer& player) {
    auto adjusted = admin.AdjustWallet(std::stoll(player.id), 0, kMaxTotal - 10, "crash test");
    ASSERT_TRUE(adjusted.Ok()) << adjusted.ErrorText();
  };
  std::vector<TestPlayer> players, voters;
  for (std::size_t i = 0; i < kPlayers; ++i) {
    players.push_back(signUp("crash" + std::to_string(i) + "@example.com"));
    enrich(players.back());
  }
  for (std::size_t i = 0; i < kVoters; ++i) {
    voters.push_back(signUp("voter" + std::to_string(i) + "@example.com"));
    enrich(voters.back());
  }

  std::vector<Acknowledged> wallets(kPlayers), votes(kVoters);
  std::atomic<bool> serverUp{true};
  std::vector<std::thread> load;
  for (std::size_t i = 0; i < kPlayers; ++i) {
    load.emplace_back([&, i] {
      auto& acked = wallets[i];
      while (serverUp) {
        acked.inFlight = true;
        const auto answer = client.Post(paths::kExchangeTickets, ExchangeForm(players[i]));
        if (answer.status == 0) return;  // the server is gone; this one stays in flight
        const auto reply = protocol::MoneyReply::Read(answer.body);
        EXPECT_EQ(reply.text, "Record updated successfully");
        if (!reply.totals) return;
        acked.inFlight = false;
        acked.last = reply.totals->tickets;
        acked.all.push_back(reply.totals->tickets);
      }
    });
  }
  for (std::size_t i = 0; i < kVoters; ++i) {
    load.emplace_back([&, i] {
      auto& acked = votes[i];
      while (serverUp) {
        const auto vote = Form({{fields::kComingSoonName, "Tablet"},
                                {fields::kVoteTotal, "1"},
                                {fields::kRequestId, NewTestRequestId()},
                                {fields::kToken, voters[i].token}});
        acked.inFlight = true;
        const auto answer = client.Post(paths::kUpdateComingSoonComps, vote);
        if (answer.status == 0) return;
        EXPECT_EQ(protocol::MoneyReply::Read(answer.body).text, "Record updated successfully");
        acked.inFlight = false;
        ++acked.last;
      }
    });
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  server_.Kill();
  serverUp = false;
  for (auto& thread : load) thread.join();

  const auto restarted = StartServer();
  ASSERT_NE(restarted, 0) << "see " << (dir_ / "server.err");
  TestHttpClient after(restarted);
  auto store = SqliteStore::Open(Db());
  ASSERT_TRUE(store.Ok());
  for (std::size_t i = 0; i < kPlayers; ++i) {
    const test::TableCase row("player", i);
    const auto& acked = wallets[i];
    EXPECT_GT(acked.last, 10) << "the load ran";
    const auto record = after.Post(paths::kUserLoginEmail, Form({{fields::kSignUpEmail, players[i].email}})).body;
    const auto tickets = std::stoll(GetDataValue(record, "Tickets:"));
    // The last acknowledged total, or the one in flight if it was stored but not answered.
    EXPECT_GE(tickets, acked.last);
    EXPECT_LE(tickets, acked.last + (acked.inFlight ? 1 : 0));
    auto ledger = (*store)->Ledger(std::stoll(players[i].id));
    ASSERT_TRUE(ledger.Ok());
    std::vector<std::int64_t> logged;
    for (const auto& entry : *ledger) {
      if (entry.reason == "exchange") logged.push_back(entry.newTickets);
    }
    ASSERT_GE(logged.size(), acked.all.size());
    EXPECT_TRUE(std::equal(acked.all.begin(), acked.all.end(), logged.begin()))
        << "every acknowledged change is in the ledger, in order";
    EXPECT_EQ(logged.back(), tickets);
    EXPECT_EQ(protocol::MoneyReply::Read(after.Post(paths::kExchangeTickets, ExchangeForm(players[i])).body).text,
              "Record updated successfully")
        << "the session from before the kill still works";
  }
  std::int64_t ackedVotes = 0, inFlightVotes = 0;
  for (std::size_t i = 0; i < kVoters; ++i) {
    const test::TableCase row("voter", i);
    const auto& acked = votes[i];
    ackedVotes += acked.last;
    inFlightVotes += acked.inFlight ? 1 : 0;
    // Each counted vote took its coin in the same transaction.
    const auto record = after.Post(paths::kUserLoginEmail, Form({{fields::kSignUpEmail, voters[i].email}})).body;
    const auto coins = std::stoll(GetDataValue(record, "Coins:"));
    EXPECT_LE(coins, kMaxTotal - acked.last);
    EXPECT_GE(coins, kMaxTotal - acked.last - (acked.inFlight ? 1 : 0));
  }
  EXPECT_GT(ackedVotes, 10) << "the load ran";
  const auto total = std::stoll(GetDataValue(
      after.Post(paths::kGetAllComingSoonComps, Form({{fields::kComingSoonName, "Tablet"}})).body, "VoteTotal:"));
  EXPECT_GE(total, ackedVotes);
  EXPECT_LE(total, ackedVotes + inFlightVotes);
}

}  // namespace
}  // namespace brisk::server::testing
