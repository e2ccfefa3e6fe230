#pragma once
// The stores the server tests run against, and a fresh empty database of either kind per test: a
// SQLite file in the test's folder, or a new database in the throwaway PostgreSQL cluster that
// CTest starts for the server tests (tools/pg-cluster.sh). Without that cluster the PostgreSQL
// variants fail, unless BRISK_SKIP_POSTGRES is set, when they skip.

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "server/Result.h"

namespace brisk::server::testing {

enum class StoreKind { Sqlite, Postgres };

inline std::ostream& operator<<(std::ostream& out, StoreKind kind) {
  return out << (kind == StoreKind::Sqlite ? "Sqlite" : "Postgres");
}

// The base URL of the test cluster ("postgresql://user@127.0.0.1:port"), or why there is none.
Result<std::string> TestClusterUrl();
// Set when the PostgreSQL variants are to skip: the reason.
std::optional<std::string> PostgresSkipReason();

class TestDatabase {
 public:
  // A new empty database of `kind`; a SQLite file is made inside `dir`.
  static Result<std::unique_ptr<TestDatabase>> Create(StoreKind kind, const std::filesystem::path& dir);
  // Drops a PostgreSQL database (a SQLite file goes with its folder).
  ~TestDatabase();
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  // What --db takes: the file path or the URL.
  const std::string& Location() const { return location_; }
  StoreKind Kind() const { return kind_; }
  // Runs SQL on the database directly, past the store, as an intruder or a careless operator would.
  Status ExecuteDirectly(const std::string& sql) const;

 private:
  TestDatabase(StoreKind kind, std::string location, std::string name)
      : kind_(kind), location_(std::move(location)), name_(std::move(name)) {}

  StoreKind kind_;
  std::string location_;
  std::string name_;  // the PostgreSQL database's name
};

}  // namespace brisk::server::testing
