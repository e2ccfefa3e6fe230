/*
 * Builds a running server around a temporary folder and a new database, and gives tests helpers
 * that act on it from two sides. Sign-up and sign-in go through HTTP, while wallets, ledgers and
 * competitions go through operator commands on a second store over the same database. SetUp fills
 * `config_` before StartServer reads it; a test that changes `config_` must stop and start the
 * server for the change to count. TearDown stops the server, audits the ledger and then releases
 * everything.
 */
#include "support/TestServer.h"

#include <sodium.h>

#include <fstream>

#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"
#include "protocol/TaggedReply.h"
#include "server/admin/DemoCatalogue.h"
#include "server/domain/EndDate.h"

namespace brisk::server::testing {

namespace fields = protocol::fields;
namespace paths = protocol::endpoints;

void ServerTest::SetUp() {
  // sodium_init returns 1 when the library is already initialised, as it is from the second test
  // on, so only a negative result is a failure.
  ASSERT_GE(sodium_init(), 0);
  // mkdtemp writes the final name over the X characters, so this must be a writable array.
  char name[] = "/tmp/brisk-server-test-XXXXXX";
  ASSERT_NE(mkdtemp(name), nullptr);
  dir_ = name;
  if (GetParam() == StoreKind::Postgres) {
    // Skipping returns from SetUp before `database_` is set, and TearDown then leaves out the
    // audit.
    if (auto skip = PostgresSkipReason()) GTEST_SKIP() << *skip;
  }
  auto database = TestDatabase::Create(GetParam(), dir_);
  ASSERT_TRUE(database.Ok()) << database.ErrorText();
  database_ = std::move(*database);
  config_.address = "127.0.0.1";
  config_.port = 0;
  config_.database = database_->Location();
  config_.storage.poolSize = 4;
  config_.picturesDir = dir_ / "pictures";
  config_.logPath = dir_ / "server.log";
  config_.networkThreads = 4;
  config_.heavyWorkers = 2;
  config_.passwordCost = PasswordCost::TestOnly;
  config_.maxAnswerHold = {};  // refused password checks answer at once; the clock is the test's
  config_.drawInterval = std::chrono::hours(1);  // drawn at start only, unless a test asks for more
  // The clock's offset lives in the fixture, so time moved by AdvanceClock survives a server
  // restart.
  config_.clock = clockSource_;
  StartServer();
}

void ServerTest::TearDown() {
  // The server stops first so that it cannot write while the audit reads.
  StopServer();
  if (database_ && !ledgerBrokenOnPurpose_ && !HasFatalFailure()) {
    auto audit = Admin().AuditLedger();
    EXPECT_TRUE(audit.Ok()) << "admin audit after the test:\n" << audit.ErrorText();
  }
  // The commands were built over `*adminStore_`, so they go before it, and the store goes before
  // the database it has open.
  admin_.reset();
  adminStore_.reset();
  database_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

// Each start may get another port and replaces the client, so a port or client reference kept from
// before a restart is stale.
void ServerTest::StartServer() {
  server_ = std::make_unique<GameServer>(config_);
  auto port = server_->Start();
  ASSERT_TRUE(port.Ok()) << port.ErrorText();
  port_ = *port;
  client_ = std::make_unique<TestHttpClient>(*port);
}

void ServerTest::StopServer() {
  if (server_) server_->Stop();
  server_.reset();
}

TestPlayer ServerTest::SignUp(const std::string& name, const std::string& email, const std::string& password) {
  protocol::UrlForm form;
  form.Add(std::string(fields::kSignUpName), name)
      .Add(std::string(fields::kSignUpSurname), "Tester")
      .Add(std::string(fields::kSignUpEmail), email)
      .Add(std::string(fields::kSignUpCell), "0700000000")
      .Add(std::string(fields::kPassword), password)
      .Add(std::string(fields::kReferralCode), "")
      .Add(std::string(fields::kExternalId), "");
  const auto reply = Reply(paths::kSignUp, form);
  TestPlayer player{protocol::GetDataValue(reply, "UserID:"), name, email, password,
                    protocol::GetDataValue(reply, "Token:")};
  // EXPECT rather than ASSERT, because ASSERT's bare return does not compile in a function that
  // returns a value. The caller gets the player even after a failure.
  EXPECT_FALSE(player.id.empty()) << reply;
  EXPECT_FALSE(player.token.empty()) << reply;
  return player;
}

std::string ServerTest::SignIn(const TestPlayer& player) {
  const auto reply = Reply(paths::kConfirmLogin, Form({{fields::kSignUpEmail, player.email}, {fields::kPassword, player.password}}));
  const std::string token = protocol::GetDataValue(reply, "Token:");
  EXPECT_FALSE(token.empty()) << reply;
  return token;
}

// Opened at the first call and kept until TearDown, so later changes to `config_.database` or
// `config_.picturesDir` do not reach it.
AdminCommands& ServerTest::Admin() {
  if (!admin_) {
    auto store = OpenStore(config_.database, 2);
    EXPECT_TRUE(store.Ok()) << store.ErrorText();
    adminStore_ = std::move(*store);
    admin_ = std::make_unique<AdminCommands>(*adminStore_, adminClock_, config_.picturesDir);
  }
  return *admin_;
}

Store& ServerTest::AdminStore() {
  // Called for its side effect of opening `adminStore_`.
  Admin();
  return *adminStore_;
}

void ServerTest::SetWallet(const TestPlayer& player, std::int64_t tickets, std::int64_t coins) {
  const protocol::WalletTotals now = WalletOf(player);
  if (now == protocol::WalletTotals{tickets, coins}) return;
  // The adjustment takes differences, not totals: going from 5 tickets and 100 coins to 2 and 150
  // passes -3 and 50. Equal totals returned above, so no adjustment is made for them.
  auto adjusted = Admin().AdjustWallet(std::stoll(player.id), tickets - now.tickets, coins - now.coins, "test wallet");
  ASSERT_TRUE(adjusted.Ok()) << adjusted.ErrorText();
}

protocol::WalletTotals ServerTest::WalletOf(const TestPlayer& player) {
  auto found = AdminStore().FindPlayer(std::stoll(player.id));
  EXPECT_TRUE(found.Found()) << (found.Failed() ? found.ErrorText() : "no such player");
  if (!found.Found()) return {};
  return {found.Record().tickets, found.Record().coins};
}

std::vector<LedgerEntry> ServerTest::LedgerOf(const TestPlayer& player) {
  auto rows = AdminStore().Ledger(std::stoll(player.id));
  EXPECT_TRUE(rows.Ok()) << rows.ErrorText();
  return rows ? *rows : std::vector<LedgerEntry>{};
}

std::string NewTestRequestId() {
  unsigned char bytes[16];
  randombytes_buf(bytes, sizeof bytes);
  // 16 bytes encode to 22 characters without padding, plus the terminating zero, which fits in 32.
  char text[32];
  sodium_bin2base64(text, sizeof text, bytes, sizeof bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  return text;
}

protocol::UrlForm MoneyForm(const TestPlayer& player, std::initializer_list<std::pair<std::string_view, std::string>> extra,
                            const std::string& requestId) {
  protocol::UrlForm form;
  form.Add(std::string(fields::kUserID), player.id).Add(std::string(fields::kUserEmail), player.email);
  for (const auto& [name, value] : extra) form.Add(std::string(name), value);
  // An empty `requestId` counts as not given. To repeat a request, a test must pass the same id to
  // both calls.
  form.Add(std::string(fields::kRequestId), requestId.empty() ? NewTestRequestId() : requestId);
  form.Add(std::string(fields::kToken), player.token);
  return form;
}

std::filesystem::path ServerTest::PictureFile(const std::string& name) {
  const auto path = dir_ / name;
  // The temporary stream closes at the end of this statement, so the file is complete before its
  // path is returned.
  std::ofstream(path, std::ios::binary) << DemoPicturePng(3);
  return path;
}

std::string ServerTest::AddCompetition(const std::string& name, std::int64_t endsIn, const std::string& tickets) {
  CompetitionInput input;
  input.name = name;
  // Counted from the fixture's clock, so earlier AdvanceClock calls shift the end date too.
  input.endDate = EndDateAfter(adminClock_.Now(), endsIn);
  input.ticketAmount = tickets;
  input.description = name + " description";
  input.question = "Is this a test?";
  input.answer = "Yes";
  input.rules = "Rules of " + name;
  input.picture = PictureFile();
  auto added = Admin().AddCompetition(input);
  EXPECT_TRUE(added.Ok()) << added.ErrorText();
  if (!added) return {};
  // "added competition <id> ..."
  const std::string text = *added;
  // The prefix is 18 characters long; in "added competition 12 ..." the next space is at 20, which
  // leaves "12".
  const auto start = std::string("added competition ").size();
  return text.substr(start, text.find(' ', start) - start);
}

}  // namespace brisk::server::testing
