#pragma once
// A thin RAII layer over one SQLite connection: cached prepared statements whose every value is
// bound as a parameter, and transactions that roll back unless committed.

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "server/Result.h"
#include "server/store/SqlConnection.h"
#include "server/store/StoreSettings.h"

namespace brisk::server::detail {

class SqliteConnection;

// One use of a cached statement: bind, step, read; resets itself when it goes out of scope.
class SqliteQuery final : public SqlRow {
 public:
  // A query that failed to prepare carries `prepareError` and reports it from Step().
  SqliteQuery(SqliteConnection& connection, sqlite3_stmt* statement, std::string prepareError);
  ~SqliteQuery();
  SqliteQuery(const SqliteQuery&) = delete;
  SqliteQuery& operator=(const SqliteQuery&) = delete;

  // Binds the parameter at 1-based `index`; texts are copied.
  SqliteQuery& Bind(int index, std::string_view text);
  SqliteQuery& Bind(int index, std::int64_t number);
  SqliteQuery& BindBlob(int index, std::string_view bytes);
  SqliteQuery& BindNull(int index);
  SqliteQuery& Bind(int index, SqlBytes blob) { return BindBlob(index, blob.bytes); }
  SqliteQuery& BindValue(int index, const SqlValue& value);
  // Steps once: true with a row to read, false when done; an error is a value.
  Result<bool> Step();
  // Steps to the end, for statements that return no rows.
  Status Run();

  std::int64_t Int(int column) const override;
  std::string Text(int column) const override;
  bool IsNull(int column) const override;

 private:
  SqliteConnection& connection_;
  sqlite3_stmt* statement_;
  std::string prepareError_;
};

class SqliteConnection final : public SqlConnection {
 public:
  // Opens (or creates) the database file in WAL mode with foreign keys on.
  // A write that finds the file locked by another process waits up to `busyTimeout` for it.
  static Result<std::unique_ptr<SqliteConnection>> Open(const std::filesystem::path& file,
                                                        std::chrono::milliseconds busyTimeout = StoreSettings{}.busyTimeout);
  ~SqliteConnection() override;
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  SqlDialect Dialect() const override { return SqlDialect::Sqlite; }
  // A query over `sql` ($1 or ?1 for the parameters), prepared once per connection and kept;
  // `sql` must outlive the connection (the statement texts are string literals).
  SqliteQuery Query(const char* sql);
  // Runs statements without parameters (schema, pragmas).
  Status Execute(const char* sql);
  int Changes() const;
  // Rows changed by every statement that completed on this connection so far.
  std::int64_t TotalChanges() const;
  // Whether a transaction is open: SQLite ends one itself on some errors (disk full, I/O).
  bool InTransaction() const;
  std::string LastError() const;

 private:
  Result<std::int64_t> Statement(const char* sql, std::span<const SqlValue> values, const RowSink* each) override;

  friend SqliteQuery;
  explicit SqliteConnection(sqlite3* db) : db_(db) {}
  sqlite3* db_;
  std::unordered_map<const char*, sqlite3_stmt*> statements_;
};

// A write transaction, taken at once (BEGIN IMMEDIATE) so two writers never deadlock on an upgrade.
class SqliteTransaction {
 public:
  explicit SqliteTransaction(SqliteConnection& connection) : connection_(connection) {}
  ~SqliteTransaction();
  Status Begin();
  Status Commit();

 private:
  SqliteConnection& connection_;
  bool open_ = false;
};

}  // namespace brisk::server::detail
