#pragma once
// A thin RAII layer over one SQLite connection: cached prepared statements whose every value is
// bound as a parameter, and transactions that roll back unless committed.

#include <sqlite3.h>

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

namespace brisk::server::detail {

class SqliteConnection;

// Bytes bound as a BLOB rather than as text.
struct SqliteBlob {
  std::string_view bytes;
};

// One use of a cached statement: bind, step, read; resets itself when it goes out of scope.
class SqliteQuery {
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
  SqliteQuery& Bind(int index, SqliteBlob blob) { return BindBlob(index, blob.bytes); }
  // Binds `values` to the parameters 1, 2, ... in order.
  template <class... Values>
  SqliteQuery& BindAll(const Values&... values) {
    int index = 0;
    (Bind(++index, values), ...);
    return *this;
  }

  // Steps once: true with a row to read, false when done; an error is a value.
  Result<bool> Step();
  // Steps to the end, for statements that return no rows.
  Status Run();

  std::int64_t Int(int column) const;
  std::string Text(int column) const;
  bool IsNull(int column) const;

 private:
  SqliteConnection& connection_;
  sqlite3_stmt* statement_;
  std::string prepareError_;
};

class SqliteConnection {
 public:
  // Opens (or creates) the database file in WAL mode with foreign keys on.
  static Result<std::unique_ptr<SqliteConnection>> Open(const std::filesystem::path& file);
  ~SqliteConnection();
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  // A query over `sql`, prepared once per connection and kept; `sql` must outlive the connection
  // (the statement texts are string literals).
  SqliteQuery Query(const char* sql);
  // Runs `sql` with `values` bound in order, for statements that return no rows.
  template <class... Values>
  Status Run(const char* sql, const Values&... values);
  // The first row of `sql` with `values` bound, as `read(query)` makes it; nullopt without a row.
  template <class Read, class... Values>
  auto OneRow(const char* sql, Read read, const Values&... values)
      -> Result<std::optional<std::invoke_result_t<Read, const SqliteQuery&>>>;
  // Every row of `sql` with `values` bound, each as `read(query)` makes it.
  template <class Read, class... Values>
  auto AllRows(const char* sql, Read read, const Values&... values)
      -> Result<std::vector<std::invoke_result_t<Read, const SqliteQuery&>>>;
  // Runs statements without parameters (schema, pragmas).
  Status Execute(const char* sql);
  std::int64_t LastInsertId() const;
  int Changes() const;
  // Rows changed by every statement that completed on this connection so far.
  std::int64_t TotalChanges() const;
  // Whether a transaction is open: SQLite ends one itself on some errors (disk full, I/O).
  bool InTransaction() const;
  std::string LastError() const;

 private:
  explicit SqliteConnection(sqlite3* db) : db_(db) {}
  sqlite3* db_;
  std::unordered_map<const char*, sqlite3_stmt*> statements_;
};

template <class... Values>
Status SqliteConnection::Run(const char* sql, const Values&... values) {
  auto query = Query(sql);
  query.BindAll(values...);
  return query.Run();
}

template <class Read, class... Values>
auto SqliteConnection::OneRow(const char* sql, Read read, const Values&... values)
    -> Result<std::optional<std::invoke_result_t<Read, const SqliteQuery&>>> {
  using Row = std::invoke_result_t<Read, const SqliteQuery&>;
  auto query = Query(sql);
  query.BindAll(values...);
  auto row = query.Step();
  if (!row) return Error{row.ErrorText()};
  if (!*row) return std::optional<Row>();
  return std::optional<Row>(read(std::as_const(query)));
}

template <class Read, class... Values>
auto SqliteConnection::AllRows(const char* sql, Read read, const Values&... values)
    -> Result<std::vector<std::invoke_result_t<Read, const SqliteQuery&>>> {
  std::vector<std::invoke_result_t<Read, const SqliteQuery&>> rows;
  auto query = Query(sql);
  query.BindAll(values...);
  for (;;) {
    auto row = query.Step();
    if (!row) return Error{row.ErrorText()};
    if (!*row) return rows;
    rows.push_back(read(std::as_const(query)));
  }
}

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
