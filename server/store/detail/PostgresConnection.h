#pragma once
// A thin RAII layer over one libpq connection: statements prepared once per connection with every
// value bound as a parameter, results owned until they go out of scope, and transactions that roll
// back unless committed.

#include <libpq-fe.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/Result.h"
#include "server/store/SqlConnection.h"

namespace brisk::server::detail {

using PostgresBytes = SqlBytes;
using PostgresNull = SqlNull;

// The parameters of one statement, each as text (numbers in decimal) or as bytes.
class PostgresParams {
 public:
  template <class... Values>
  explicit PostgresParams(const Values&... values) {
    (Add(values), ...);
  }
  void Add(std::string_view text);
  void Add(const std::string& text) { Add(std::string_view(text)); }
  void Add(const char* text) { Add(std::string_view(text)); }
  void Add(std::int64_t number);
  void Add(std::uint32_t number) { Add(static_cast<std::int64_t>(number)); }
  void Add(PostgresBytes bytes);
  void Add(PostgresNull);
  void Add(const std::optional<std::string>& text);
  void Add(const SqlValue& value);

  int Count() const { return static_cast<int>(pointers_.size()); }
  const char* const* Values() const { return pointers_.data(); }
  const int* Lengths() const { return lengths_.data(); }
  const int* Formats() const { return formats_.data(); }

 private:
  void Push(const std::optional<std::string>& value, int format);

  std::deque<std::string> storage_;  // a deque keeps each text in place as more are added
  std::vector<const char*> pointers_;
  std::vector<int> lengths_;
  std::vector<int> formats_;
};

// The outcome of one statement: its rows in text form, or what went wrong.
class PostgresResult {
 public:
  explicit PostgresResult(PGresult* result, std::string error = {});
  bool Ok() const { return error_.empty(); }
  explicit operator bool() const { return Ok(); }
  const std::string& ErrorText() const { return error_; }
  // True for a refused unique key.
  bool IsUniqueViolation() const;
  // True when the database gave the transaction up only to let another through (a deadlock, a
  // serialization failure): run again, it may well succeed.
  bool AsksRetry() const;
  // Rows an INSERT, UPDATE or DELETE changed.
  std::int64_t ChangedRows() const;

  int Rows() const;
  std::int64_t Int(int row, int column) const;
  std::string Text(int row, int column) const;
  bool IsNull(int row, int column) const;

 private:
  std::unique_ptr<PGresult, void (*)(PGresult*)> result_;
  std::string error_;
};

// One row of a result, read by column.
class PostgresRow final : public SqlRow {
 public:
  PostgresRow(const PostgresResult& result, int row) : result_(result), row_(row) {}
  std::int64_t Int(int column) const override { return result_.Int(row_, column); }
  std::string Text(int column) const override { return result_.Text(row_, column); }
  bool IsNull(int column) const override { return result_.IsNull(row_, column); }

 private:
  const PostgresResult& result_;
  int row_;
};

class PostgresConnection final : public SqlConnection {
 public:
  // Connects to `url` (a postgresql:// URL or libpq key=value text). A connection that takes
  // longer than five seconds fails, unless the URL sets its own connect_timeout.
  static Result<std::unique_ptr<PostgresConnection>> Open(const std::string& url);
  ~PostgresConnection() override;
  PostgresConnection(const PostgresConnection&) = delete;
  PostgresConnection& operator=(const PostgresConnection&) = delete;

  SqlDialect Dialect() const override { return SqlDialect::Postgres; }
  // Runs `sql` ($1, $2, ... for the parameters), prepared on first use and kept; `sql` must
  // outlive the connection (the statement texts are string literals or static).
  PostgresResult Query(const char* sql, const PostgresParams& params = PostgresParams());
  // Whether the last statement failed asking to be run again (PostgresResult::AsksRetry).
  bool LastFailureAsksRetry() const { return lastFailureAsksRetry_; }
  // Runs statements without parameters (schema, transaction control).
  Status Execute(const std::string& sql);
  // False once the connection failed or was left inside a transaction; no I/O.
  bool IsOpen() const;
  // IsOpen(), after reading what the server sent meanwhile without blocking, so that a connection
  // the server closed while it sat idle is found out before it is used.
  bool IsUsable();
  // For a connection that LISTENs: its socket, to wait on, and whether a notification came since
  // the last call (read without blocking; false also once the connection failed).
  int Socket() const;
  bool TakeNotifications();

 private:
  Result<std::int64_t> Statement(const char* sql, std::span<const SqlValue> values, const RowSink* each) override;

  explicit PostgresConnection(PGconn* connection) : connection_(connection) {}
  std::string LastError() const;
  // Takes ownership of `result` and reads its status.
  PostgresResult Checked(PGresult* result);

  PGconn* connection_;
  std::unordered_map<const char*, std::string> prepared_;  // statement text -> its name
  bool lastFailureAsksRetry_ = false;
};

// A transaction on one connection, rolled back unless committed.
class PostgresTransaction {
 public:
  explicit PostgresTransaction(PostgresConnection& connection) : connection_(connection) {}
  ~PostgresTransaction();
  // `statement` may ask for an isolation level ("BEGIN ISOLATION LEVEL ...").
  Status Begin(const char* statement = "BEGIN");
  Status Commit();

 private:
  PostgresConnection& connection_;
  bool open_ = false;
};

// `url` without its password, for messages.
std::string DescribePostgresUrl(const std::string& url);

}  // namespace brisk::server::detail
