// The server as an operator runs it: a held row lock answers the requests behind it with an error
// instead of a wait and commits nothing late; /health and /metrics; draining on SIGTERM; the
// access log flushed by itself and reopened on SIGHUP.

#include <signal.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"
#include "protocol/TaggedReply.h"
#include "server/store/detail/PostgresConnection.h"
#include "support/PrivateCluster.h"
#include "support/RawConnection.h"
#include "support/ServerProcess.h"
#include "support/TempDir.h"
#include "support/TestServer.h"

namespace brisk::server::testing {
namespace {

namespace fields = protocol::fields;
namespace paths = protocol::endpoints;
using namespace std::chrono_literals;

// Waits (a real-time safety net, not a measurement) until `done` holds.
template <class Condition>
bool Eventually(Condition done, std::chrono::seconds limit = 10s) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

class HeldLockTest : public ServerTest {};

TEST_P(HeldLockTest, RequestsBehindAHeldRowAreRefusedAndNothingCommitsLate) {
  config_.storage.lockTimeout = 200ms;
  StartServer();
  const auto held = SignUp("Ann", "ann@example.com");
  const auto other = SignUp("Bob", "bob@example.com");
  SetWallet(held, 0, 100);
  SetWallet(other, 0, 100);
  const auto ledgerBefore = LedgerOf(held).size();

  // A long transaction of another client holds Ann's row.
  auto holder = detail::PostgresConnection::Open(database_->Location());
  ASSERT_TRUE(holder.Ok()) << holder.ErrorText();
  ASSERT_TRUE((*holder)->Execute("BEGIN; SELECT id FROM players WHERE id = " + held.id + " FOR UPDATE").Ok());

  std::vector<std::string> operations;
  for (int i = 0; i < 3; ++i) {
    operations.push_back(NewTestRequestId());
    const auto refused = Post(paths::kExchangeTickets, MoneyForm(held, {{fields::kOffer, "1"}}, operations.back()));
    EXPECT_EQ(refused.status, 503u) << refused.body;
  }
  const auto unrelated = Post(paths::kExchangeTickets, MoneyForm(other, {{fields::kOffer, "1"}}));
  EXPECT_EQ(unrelated.status, 200u) << unrelated.body;
  EXPECT_TRUE(Eventually([&] { return Client().Get("/health").status == 200u; })) << "one held row made the server unhealthy";

  ASSERT_TRUE((*holder)->Execute("ROLLBACK").Ok());
  // Nothing of the refused requests committed once the lock was gone.
  EXPECT_EQ(LedgerOf(held).size(), ledgerBefore);
  EXPECT_EQ(WalletOf(held), (protocol::WalletTotals{0, 100}));
  // The app's retry of the first operation, with its request id, acts once.
  for (int i = 0; i < 2; ++i) {
    const auto retried = Post(paths::kExchangeTickets, MoneyForm(held, {{fields::kOffer, "1"}}, operations.front()));
    EXPECT_EQ(retried.status, 200u) << retried.body;
  }
  EXPECT_EQ(LedgerOf(held).size(), ledgerBefore + 1);
  EXPECT_EQ(WalletOf(held), (protocol::WalletTotals{1, 95}));
}

class RequestDeadlineTest : public ServerTest {};

TEST_P(RequestDeadlineTest, AWriteFoundPastItsDeadlineIsRefusedBeforeItIsQueued) {
  config_.requestDeadline = 1ms;
  StartServer();
  const auto player = SignUp("Ann", "ann@example.com");
  SetWallet(player, 0, 100);
  const auto ledgerBefore = LedgerOf(player).size();
  // The body comes well after the header, so the write is past its deadline when it would run.
  const std::string body = MoneyForm(player, {{fields::kOffer, "1"}}).Encode();
  RawConnection connection(Port());
  ASSERT_TRUE(connection.Send("POST " + std::string(paths::kExchangeTickets) +
                              " HTTP/1.1\r\nHost: t\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                              "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n"));
  std::this_thread::sleep_for(20ms);
  ASSERT_TRUE(connection.Send(body));
  const auto answer = connection.Read();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 503u);
  EXPECT_EQ(LedgerOf(player).size(), ledgerBefore);
  EXPECT_EQ(WalletOf(player), (protocol::WalletTotals{0, 100}));
  // Scripts that write nothing to wait for are not held to it.
  EXPECT_EQ(Client().Get("/").status, 200u);
}

BRISK_ON_EVERY_STORE(RequestDeadlineTest);

// SQLite has one writer per process and no row locks; the lock is PostgreSQL's.
INSTANTIATE_TEST_SUITE_P(Store, HeldLockTest, ::testing::Values(StoreKind::Postgres), ::testing::PrintToStringParamName());

class MonitoringTest : public ServerTest {};

TEST_P(MonitoringTest, MetricsAfterTrafficParseAsPrometheusText) {
  StartServer();
  const auto player = SignUp("Ann", "ann@example.com");
  SetWallet(player, 0, 100);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Post(paths::kExchangeTickets, MoneyForm(player, {{fields::kOffer, "1"}})).status, 200u);
  }
  EXPECT_EQ(Client().Get("/Brisklane/CompetitionsUI/missing.png").status, 404u);
  // The probe's first answer may come late on a loaded machine.
  HttpAnswer health;
  EXPECT_TRUE(Eventually([&] { return (health = Client().Get("/health")).status == 200u; }));
  EXPECT_EQ(health.body, "OK\n");

  const auto metrics = Client().Get("/metrics");
  ASSERT_EQ(metrics.status, 200u);
  EXPECT_EQ(metrics.contentType, "text/plain; version=0.0.4; charset=utf-8");
  const auto text = dir_ / "metrics.txt";
  std::ofstream(text) << metrics.body;
  // Debian's Prometheus client reads the page as a scraper would, and checks what the traffic left.
  const std::string command = "/usr/bin/python3 " BRISK_SOURCE_DIR "/tests/server/check-metrics.py " + text.string() +
                              (GetParam() == StoreKind::Sqlite ? " --group-commits" : "");
  EXPECT_EQ(std::system(command.c_str()), 0) << metrics.body;
}

BRISK_ON_EVERY_STORE(MonitoringTest);

TEST(HealthTest, AnswersServiceUnavailableWhileThePostgresDatabaseIsStopped) {
  if (auto skip = PostgresSkipReason()) GTEST_SKIP() << *skip;
  auto cluster = PrivateCluster::Start();
  ASSERT_TRUE(cluster.Ok()) << cluster.ErrorText();
  test::TempDir dir;
  ServerConfig config;
  config.port = 0;
  config.database = cluster->DatabaseUrl();
  config.storage.poolSize = 2;
  config.picturesDir = dir.Path() / "pictures";
  config.networkThreads = 2;
  GameServer server(config);
  auto port = server.Start();
  ASSERT_TRUE(port.Ok()) << port.ErrorText();
  TestHttpClient client(*port);
  const auto status = [&] { return client.Get("/health").status; };
  EXPECT_TRUE(Eventually([&] { return status() == 200u; }));
  ASSERT_TRUE(cluster->Pause().Ok());
  EXPECT_TRUE(Eventually([&] { return status() == 503u; })) << "healthy with the database stopped";
  EXPECT_EQ(client.Get("/health").body, "Database unreachable\n");
  ASSERT_TRUE(cluster->Resume().Ok());
  EXPECT_TRUE(Eventually([&] { return status() == 200u; })) << "not healthy again once the database is back";
}

// The built server as the package runs it, on a SQLite database of its own.
class ServerProcessTest : public ::testing::Test {
 protected:
  std::uint16_t Start(std::vector<std::string> extra = {}) {
    std::vector<std::string> arguments = {"--db", (dir_.Path() / "server.db").string(), "--pictures",
                                          (dir_.Path() / "pictures").string(), "--log", Log().string(),
                                          "--threads", "2", "--password-cost", "interactive"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return process_.Start(arguments, dir_.Path() / "stderr.txt");
  }
  std::filesystem::path Log() const { return dir_.Path() / "access.log"; }
  static std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  test::TempDir dir_;
  ServerProcess process_;
};

TEST_F(ServerProcessTest, SigtermAnswersEveryRequestInFlightThenExitsZero) {
  const auto port = Start();
  ASSERT_NE(port, 0) << Read(dir_.Path() / "stderr.txt");
  TestHttpClient client(port);

  // A player's push channel, open when the signal comes.
  const auto signUp = client.Post(paths::kSignUp, Form({{fields::kSignUpName, "Ann"},
                                                       {fields::kSignUpSurname, "Lee"},
                                                       {fields::kSignUpEmail, "ann@example.com"},
                                                       {fields::kSignUpCell, "1"},
                                                       {fields::kPassword, "pass word"}}));
  const std::string channelForm = Form({{fields::kPushAppId, std::string(paths::kDefaultPushAppId)},
                                        {fields::kUserID, protocol::GetDataValue(signUp.body, "UserID:")},
                                        {fields::kUserEmail, "ann@example.com"},
                                        {fields::kToken, protocol::GetDataValue(signUp.body, "Token:")}})
                                      .Encode();
  RawConnection channel(port);
  ASSERT_TRUE(channel.Send("POST " + std::string(paths::kPushChannel) +
                           " HTTP/1.1\r\nHost: t\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                           "Content-Length: " + std::to_string(channelForm.size()) + "\r\n\r\n" + channelForm));
  ASSERT_TRUE(channel.ReadUntil(": open\n\n")) << signUp.body;

  // Requests in flight when the signal comes: each has sent its header and half its body.
  const std::string form = "idstring=1";
  std::vector<std::unique_ptr<RawConnection>> inFlight;
  for (int i = 0; i < 8; ++i) {
    auto& connection = *inFlight.emplace_back(std::make_unique<RawConnection>(port));
    ASSERT_TRUE(connection.Send("POST " + std::string(paths::kGetDrawRecord) +
                                " HTTP/1.1\r\nHost: t\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                                "Content-Length: " + std::to_string(form.size()) + "\r\n\r\n" + form.substr(0, 4)));
  }
  RawConnection healthAsked(port);  // a health check under way: its last line is still to come
  ASSERT_TRUE(healthAsked.Send("GET /health HTTP/1.1\r\nHost: t\r\n"));
  ASSERT_TRUE(Eventually([&] {
    return client.Get("/metrics").body.find("brisk_requests_in_flight 10\n") != std::string::npos;
  })) << "the requests did not arrive";

  process_.Signal(SIGTERM);
  // The channel is told to come back in half a second, through the load balancer to another server.
  EXPECT_TRUE(channel.ReadUntil("retry: 500\n\n"));
  EXPECT_TRUE(channel.WaitForClose());
  // Once the server stops accepting, nothing new reaches it.
  ASSERT_TRUE(Eventually([&] { return client.Get("/").status == 0; })) << "still accepting";
  ASSERT_TRUE(healthAsked.Send("\r\n"));
  const auto health = healthAsked.Read();
  ASSERT_TRUE(health);
  EXPECT_EQ(health->status, 503u);
  EXPECT_EQ(health->body, "Draining\n");
  EXPECT_FALSE(health->keepAlive);
  for (auto& connection : inFlight) {
    ASSERT_TRUE(connection->Send(form.substr(4)));
    const auto answer = connection->Read();
    ASSERT_TRUE(answer) << "a request in flight was cut";
    EXPECT_EQ(answer->status, 200u);
    EXPECT_EQ(answer->body, "No Data");
  }
  EXPECT_EQ(process_.WaitForExit(), 0);
}

TEST_F(ServerProcessTest, AccessLogIsFlushedWithinASecondAndReopenedOnSighup) {
  const auto port = Start();
  ASSERT_NE(port, 0) << Read(dir_.Path() / "stderr.txt");
  TestHttpClient client(port);
  const auto logged = [&](const std::filesystem::path& file, const std::string& path) {
    return Eventually([&] { return Read(file).find("\"" + path + "\" ") != std::string::npos; }, 5s);
  };
  // A quiet server still writes its last lines out by itself, so a SIGKILL loses at most a second.
  EXPECT_EQ(client.Get("/first").status, 404u);
  EXPECT_TRUE(logged(Log(), "/first")) << "an access line stayed in the buffer";

  // Log rotation: the file is moved aside and the server told to open a new one.
  const auto rotated = dir_.Path() / "access.log.1";
  std::filesystem::rename(Log(), rotated);
  process_.Signal(SIGHUP);
  // The server makes the new file as it reopens the log.
  ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(Log()); })) << "no new log file after SIGHUP";
  EXPECT_EQ(client.Get("/second").status, 404u);
  EXPECT_TRUE(logged(Log(), "/second"));
  EXPECT_EQ(Read(rotated).find("/second"), std::string::npos) << "a line after the rotation went to the old file";

  EXPECT_EQ(client.Get("/third").status, 404u);
  EXPECT_TRUE(logged(Log(), "/third"));
  process_.Kill();
  EXPECT_NE(Read(Log()).find("\"/third\" "), std::string::npos);
}

}  // namespace
}  // namespace brisk::server::testing
