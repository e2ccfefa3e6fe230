// The PostgreSQL database lost while serving: requests answer 503 and never a wrong success, the
// server recovers by itself when the database is back, and no acknowledged write is lost. Also the
// database down at start.

#include <atomic>
#include <chrono>
#include <map>
#include <thread>
#include <vector>

#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"
#include "protocol/MoneyReply.h"
#include "protocol/TaggedReply.h"
#include "server/GameServer.h"
#include "server/admin/AdminCommands.h"
#include "support/PrivateCluster.h"
#include "support/TestDatabase.h"
#include "support/TestServer.h"

namespace brisk::server::testing {
namespace {

namespace fields = protocol::fields;
namespace paths = protocol::endpoints;
using namespace std::chrono_literals;

class DatabaseOutageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (auto skip = PostgresSkipReason()) GTEST_SKIP() << *skip;
    auto cluster = PrivateCluster::Start();
    ASSERT_TRUE(cluster.Ok()) << cluster.ErrorText();
    cluster_.emplace(std::move(*cluster));
    config_.port = 0;
    config_.database = cluster_->DatabaseUrl();
    config_.storage.poolSize = 8;
    config_.picturesDir = std::filesystem::temp_directory_path() / ("brisk-outage-" + std::to_string(getpid()));
    config_.networkThreads = 8;
    config_.passwordCost = PasswordCost::TestOnly;
    server_ = std::make_unique<GameServer>(config_);
    auto port = server_->Start();
    ASSERT_TRUE(port.Ok()) << port.ErrorText();
    client_ = std::make_unique<TestHttpClient>(*port);
  }
  void TearDown() override {
    server_.reset();
    cluster_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(config_.picturesDir, ignored);
  }

  TestPlayer SignUp(const std::string& email) {
    const auto reply = client_->Post(paths::kSignUp, Form({{fields::kSignUpName, "Ann"},
                                                           {fields::kSignUpSurname, "Lee"},
                                                           {fields::kSignUpEmail, email},
                                                           {fields::kSignUpCell, "1"},
                                                           {fields::kPassword, "pw"}}))
                           .body;
    return {protocol::GetDataValue(reply, "UserID:"), "Ann", email, "pw", protocol::GetDataValue(reply, "Token:")};
  }
  // One ticket for five coins, under the operation's request id.
  HttpAnswer Exchange(const TestPlayer& player, const std::string& requestId) {
    return client_->Post(paths::kExchangeTickets, MoneyForm(player, {{fields::kOffer, "1"}}, requestId));
  }

  std::optional<PrivateCluster> cluster_;
  ServerConfig config_;
  std::unique_ptr<GameServer> server_;
  std::unique_ptr<TestHttpClient> client_;
};

TEST_F(DatabaseOutageTest, RequestsAnswer503WhileTheDatabaseIsGoneAndNoAcknowledgedWriteIsLost) {
  constexpr int kPlayers = 8;
  std::vector<TestPlayer> players;
  for (int i = 0; i < kPlayers; ++i) {
    players.push_back(SignUp("p" + std::to_string(i) + "@example.com"));
    ASSERT_FALSE(players.back().token.empty());
  }

  {
    auto store = OpenStore(config_.database, 1);
    ASSERT_TRUE(store.Ok()) << store.ErrorText();
    Clock clock;
    AdminCommands admin(**store, clock, config_.picturesDir);
    for (const auto& player : players) ASSERT_TRUE(admin.AdjustWallet(std::stoll(player.id), 0, 1'000'000, "load").Ok());
  }

  // Each player's thread buys tickets one exchange after another, as the app does: an operation
  // keeps its request id through every 503 until it is answered, and the thread remembers the
  // ticket total each acknowledged exchange left.
  std::atomic<bool> stop{false};
  std::atomic<int> acknowledged{0}, unavailable{0}, wrong{0}, acknowledgedAfterOutage{0};
  std::atomic<bool> outageOver{false};
  std::vector<std::vector<std::int64_t>> acked(kPlayers);
  std::vector<std::thread> threads;
  for (int p = 0; p < kPlayers; ++p) {
    threads.emplace_back([&, p] {
      const TestPlayer& player = players[static_cast<std::size_t>(p)];
      while (!stop) {
        const std::string operation = NewTestRequestId();
        for (;;) {
          const auto answer = Exchange(player, operation);
          const auto reply = protocol::MoneyReply::Read(answer.body);
          if (answer.status == 200 && reply.text == "Record updated successfully" && reply.totals) {
            acked[static_cast<std::size_t>(p)].push_back(reply.totals->tickets);
            ++acknowledged;
            if (outageOver) ++acknowledgedAfterOutage;
            break;
          }
          if (answer.status == 503 && answer.body == "Error") {
            ++unavailable;
            std::this_thread::sleep_for(5ms);
            continue;
          }
          ++wrong;  // a refusal or anything else would tell the app something untrue
          break;
        }
      }
    });
  }
  const auto waitFor = [](const std::atomic<int>& counter, int atLeast) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (counter < atLeast && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
    return counter >= atLeast;
  };
  EXPECT_TRUE(waitFor(acknowledged, 200)) << "writes before the outage";
  ASSERT_TRUE(cluster_->Pause().Ok());
  EXPECT_TRUE(waitFor(unavailable, 50)) << "503 while the database is gone";
  ASSERT_TRUE(cluster_->Resume().Ok());
  outageOver = true;
  EXPECT_TRUE(waitFor(acknowledgedAfterOutage, 200)) << "the server did not recover by itself";
  stop = true;
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);

  // Every acknowledged exchange is in the ledger once, with nothing besides: an operation retried
  // through the outage acted once.
  auto store = OpenStore(config_.database, 1);
  ASSERT_TRUE(store.Ok()) << store.ErrorText();
  for (int p = 0; p < kPlayers; ++p) {
    const auto id = std::stoll(players[static_cast<std::size_t>(p)].id);
    auto ledger = (*store)->Ledger(id);
    ASSERT_TRUE(ledger.Ok()) << ledger.ErrorText();
    std::vector<std::int64_t> stored;
    for (const auto& entry : *ledger) {
      if (entry.reason == "exchange") stored.push_back(entry.newTickets);
    }
    EXPECT_EQ(stored, acked[static_cast<std::size_t>(p)]) << "player " << p;
    auto player = (*store)->FindPlayer(id);
    ASSERT_TRUE(player.Found());
    ASSERT_FALSE(acked[static_cast<std::size_t>(p)].empty());
    EXPECT_EQ(player.Record().tickets, acked[static_cast<std::size_t>(p)].back());
  }
}

TEST(DatabaseDownAtStartTest, TheServerDoesNotStartAndSaysWhy) {
  ServerConfig config;
  config.port = 0;
  // A privileged port where nothing listens.
  config.database = "postgresql://brisk:secret-password@127.0.0.1:1/brisk";
  config.picturesDir = std::filesystem::temp_directory_path() / ("brisk-down-" + std::to_string(getpid()));
  GameServer server(config);
  const auto started = server.Start();
  ASSERT_FALSE(started.Ok());
  EXPECT_NE(started.ErrorText().find("cannot connect to PostgreSQL (host=127.0.0.1 port=1 dbname=brisk user=brisk)"),
            std::string::npos)
      << started.ErrorText();
  EXPECT_EQ(started.ErrorText().find("secret-password"), std::string::npos) << "the password reached the message";
  std::error_code ignored;
  std::filesystem::remove_all(config.picturesDir, ignored);
}

}  // namespace
}  // namespace brisk::server::testing
