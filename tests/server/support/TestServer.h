#pragma once
// The server tests' fixture: a real server on 127.0.0.1 port 0 over a fresh database of the store
// the test runs on (a SQLite file in a temporary directory, or a new database in the test
// PostgreSQL cluster), with the test-only password cost so hashing takes microseconds.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "protocol/MoneyReply.h"
#include "protocol/UrlForm.h"
#include "server/GameServer.h"
#include "server/admin/AdminCommands.h"
#include "server/store/OpenStore.h"
#include "support/TestDatabase.h"
#include "support/TestHttpClient.h"

namespace brisk::protocol {
inline void PrintTo(const WalletTotals& totals, std::ostream* out) {
  *out << totals.tickets << " tickets, " << totals.coins << " coins";
}
}  // namespace brisk::protocol

namespace brisk::server::testing {

struct TestPlayer {
  std::string id;
  std::string name;
  std::string email;
  std::string password;
  std::string token;
};

class ServerTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts (or starts again) the server on the fixture's database with `config` adjusted.
  void StartServer();
  void StopServer();

  TestHttpClient& Client() { return *client_; }
  // Posts `form` to the script `path` (a full path such as protocol::endpoints::kSignUp).
  HttpAnswer Post(std::string_view path, const protocol::UrlForm& form) { return client_->Post(path, form); }
  std::string Reply(std::string_view path, const protocol::UrlForm& form) { return Post(path, form).body; }

  // Signs a player up and returns its id and session token; fails the test when refused.
  TestPlayer SignUp(const std::string& name, const std::string& email, const std::string& password = "pass word");

  // Logs the player in again, as a second phone would: the new session's token.
  std::string SignIn(const TestPlayer& player);

  // The operator's commands on the same database, as `brisklane-server admin` runs them.
  AdminCommands& Admin();
  // The store of the operator's commands, for reading what the server wrote.
  Store& AdminStore();
  // Sets the player's wallet to `tickets` and `coins` with the operator's adjustment.
  void SetWallet(const TestPlayer& player, std::int64_t tickets, std::int64_t coins);
  // The player's totals as the server holds them.
  protocol::WalletTotals WalletOf(const TestPlayer& player);
  // The player's ledger rows.
  std::vector<LedgerEntry> LedgerOf(const TestPlayer& player);
  // The port the server listens on.
  std::uint16_t Port() const { return port_; }
  // The port of the operators' console, when config_.console asks for one.
  std::uint16_t ConsolePort() const { return server_->ConsolePort(); }
  // Adds a competition ending `endsIn` seconds from now and returns its id.
  std::string AddCompetition(const std::string& name, std::int64_t endsIn, const std::string& tickets = "1");
  // A PNG file in the temporary directory.
  std::filesystem::path PictureFile(const std::string& name = "prize.png");

  // Moves the clock of the server and of the operator's commands on by `seconds`.
  void AdvanceClock(std::int64_t seconds) { clockOffset_ += seconds; }
  // Stops the clock where it is, so that only AdvanceClock moves it: for figures that grow with
  // every second, which a slow machine would otherwise add to.
  void FreezeClock() { frozenAt_ = RealSeconds(); }
  std::int64_t Now() const { return adminClock_.Now(); }
  // The clock of the operator's commands, for commands on another store.
  const Clock& AdminClock() const { return adminClock_; }

  std::filesystem::path dir_;
  std::unique_ptr<TestDatabase> database_;
  ServerConfig config_;
  // Every test ends with `admin audit` over its database, unless it broke the ledger on purpose.
  bool ledgerBrokenOnPurpose_ = false;

 private:
  std::unique_ptr<GameServer> server_;
  std::uint16_t port_ = 0;
  std::unique_ptr<TestHttpClient> client_;
  std::unique_ptr<Store> adminStore_;
  static std::int64_t RealSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  }
  std::atomic<std::int64_t> clockOffset_{0};
  std::atomic<std::int64_t> frozenAt_{0};  // 0: the clock runs
  Clock::Source clockSource_ = [this] {
    const std::int64_t frozen = frozenAt_.load();
    return (frozen != 0 ? frozen : RealSeconds()) + clockOffset_.load();
  };
  Clock adminClock_{clockSource_};
  std::unique_ptr<AdminCommands> admin_;
};

// A request of `player` to a script that moves value: "userIDstring", "userEmailstring", `fields`,
// then "requestidstring" (a fresh id unless `requestId` is given) and "tokenstring".
protocol::UrlForm MoneyForm(const TestPlayer& player, std::initializer_list<std::pair<std::string_view, std::string>> fields,
                            const std::string& requestId = {});
// A fresh request id, as the app makes one.
std::string NewTestRequestId();

// A form from name/value pairs, in order.
inline protocol::UrlForm Form(std::initializer_list<std::pair<std::string_view, std::string>> pairs) {
  protocol::UrlForm form;
  for (const auto& [name, value] : pairs) form.Add(std::string(name), value);
  return form;
}

// Runs every test of `suite` once on each store.
#define BRISK_ON_EVERY_STORE(suite)                                                                      \
  INSTANTIATE_TEST_SUITE_P(Store, suite,                                                                 \
                           ::testing::Values(::brisk::server::testing::StoreKind::Sqlite,                \
                                             ::brisk::server::testing::StoreKind::Postgres),             \
                           ::testing::PrintToStringParamName())
// For suites that never reach the storage: one store is enough.
#define BRISK_ON_SQLITE_ONLY(suite)                                                                      \
  INSTANTIATE_TEST_SUITE_P(Store, suite, ::testing::Values(::brisk::server::testing::StoreKind::Sqlite), \
                           ::testing::PrintToStringParamName())

}  // namespace brisk::server::testing
