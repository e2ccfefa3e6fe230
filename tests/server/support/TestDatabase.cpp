/*
 * Gives a test its own empty database and raw SQL access to it. For SQLite, creation only settles
 * a path in the test's folder. For PostgreSQL it reads the cluster's URL from a state file and
 * issues CREATE DATABASE; the destructor looks the URL up again and drops the database. Direct SQL
 * opens a connection of its own for each call.
 */
#include "support/TestDatabase.h"

#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <random>

#include "server/store/detail/PostgresConnection.h"

namespace brisk::server::testing {
namespace {

using detail::PostgresConnection;

Status ExecuteOn(const std::string& url, const std::string& sql) {
  auto connection = PostgresConnection::Open(url);
  if (!connection) return Error{connection.ErrorText()};
  return (*connection)->Execute(sql);
}

Status ExecuteOnSqlite(const std::string& file, const std::string& sql) {
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
    // SQLite can hand back a handle even when opening fails, so it is closed here too; closing
    // null does nothing.
    sqlite3_close(db);
    return Error{"cannot open " + file};
  }
  char* message = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
  // Copied before the free below; the pointer stays null when the SQL succeeds.
  std::string text = message ? message : "";
  sqlite3_free(message);
  sqlite3_close(db);
  if (rc != SQLITE_OK) return Error{"database: " + text};
  return Done{};
}

}  // namespace

std::optional<std::string> PostgresSkipReason() {
  if (std::getenv("BRISK_SKIP_POSTGRES")) return "BRISK_SKIP_POSTGRES is set: PostgreSQL variants skipped";
  return std::nullopt;
}

Result<std::string> TestClusterUrl() {
  const std::filesystem::path state = BRISK_TEST_POSTGRES_STATE;
  std::ifstream in(state / "url");
  std::string url;
  if (!std::getline(in, url) || url.empty()) {
    return Error{"the test PostgreSQL cluster is not running: CTest starts it (the postgres_cluster_start test, "
                 "tools/pg-cluster.sh start " + state.string() + "); set BRISK_SKIP_POSTGRES=1 to skip these tests"};
  }
  return url;
}

Result<std::unique_ptr<TestDatabase>> TestDatabase::Create(StoreKind kind, const std::filesystem::path& dir) {
  if (kind == StoreKind::Sqlite) {
    return std::unique_ptr<TestDatabase>(new TestDatabase(kind, (dir / "server.db").string(), {}));
  }
  auto cluster = TestClusterUrl();
  if (!cluster) return Error{cluster.ErrorText()};
  // The process id separates test processes running at once, the counter separates databases
  // within one process, and the random part guards against leftovers under a reused process id:
  // brisk_4242_1_90210.
  static std::atomic<int> counter{0};
  std::random_device random;
  const std::string name = "brisk_" + std::to_string(getpid()) + "_" + std::to_string(++counter) + "_" +
                           std::to_string(random() % 100000);
  // CREATE DATABASE needs a connection to a database that already exists, hence "/postgres".
  if (auto created = ExecuteOn(*cluster + "/postgres", "CREATE DATABASE " + name); !created) {
    return Error{created.ErrorText()};
  }
  return std::unique_ptr<TestDatabase>(new TestDatabase(kind, *cluster + "/" + name, name));
}

TestDatabase::~TestDatabase() {
  if (kind_ != StoreKind::Postgres) return;
  // FORCE ends sessions still open on the database, which would otherwise block the drop. The
  // result is discarded because a destructor cannot report it.
  if (auto cluster = TestClusterUrl()) (void)ExecuteOn(*cluster + "/postgres", "DROP DATABASE " + name_ + " WITH (FORCE)");
}

Status TestDatabase::ExecuteDirectly(const std::string& sql) const {
  return kind_ == StoreKind::Sqlite ? ExecuteOnSqlite(location_, sql) : ExecuteOn(location_, sql);
}

}  // namespace brisk::server::testing
