#pragma once
// What every rule of the stores speaks: one SQL connection, whichever database is behind it.
//
// Statements number their placeholders $1, $2, ... and every value is bound, never spliced into
// the text. A statement's text must outlive the connection (the rules use string literals): each
// connection prepares it once and keeps it by its address. The texts are written in the SQL both
// databases read; a row lock (a trailing FOR UPDATE) is kept by databases that lock rows and
// dropped by SQLite, whose writer holds the whole database already.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "server/Result.h"

namespace brisk::server {

// Bytes bound as a BLOB (SQLite) or BYTEA (PostgreSQL) rather than as text.
struct SqlBytes {
  std::string_view bytes;
};

// A NULL parameter.
struct SqlNull {};

// One bound value. It refers to the caller's text, which lives until the statement has run.
class SqlValue {
 public:
  using Held = std::variant<SqlNull, std::int64_t, std::string_view, SqlBytes>;

  SqlValue(std::int64_t number) : held_(number) {}                   // NOLINT: implicit by design
  SqlValue(int number) : held_(std::int64_t{number}) {}              // NOLINT
  SqlValue(std::uint32_t number) : held_(std::int64_t{number}) {}    // NOLINT
  SqlValue(std::string_view text) : held_(text) {}                   // NOLINT
  SqlValue(const std::string& text) : held_(std::string_view(text)) {}  // NOLINT
  SqlValue(const char* text) : held_(std::string_view(text)) {}      // NOLINT
  SqlValue(SqlBytes bytes) : held_(bytes) {}                         // NOLINT
  SqlValue(SqlNull null) : held_(null) {}                            // NOLINT
  SqlValue(const std::optional<std::string>& text)                   // NOLINT
      : held_(text ? Held(std::string_view(*text)) : Held(SqlNull{})) {}
  SqlValue(const std::optional<std::int64_t>& number)                // NOLINT
      : held_(number ? Held(*number) : Held(SqlNull{})) {}

  const Held& held() const { return held_; }

 private:
  Held held_;
};

// One row of a statement's result, read by column.
class SqlRow {
 public:
  virtual std::int64_t Int(int column) const = 0;
  virtual std::string Text(int column) const = 0;
  virtual bool IsNull(int column) const = 0;

 protected:
  ~SqlRow() = default;
};

enum class SqlDialect { Sqlite, Postgres };

class SqlConnection {
 public:
  virtual ~SqlConnection() = default;

  // For the few statements the two databases cannot share.
  virtual SqlDialect Dialect() const = 0;

  // Runs `sql` with `values` bound to $1, $2, ... in order.
  template <class... Values>
  Status Run(const char* sql, const Values&... values);
  // Runs an INSERT, UPDATE or DELETE and counts the rows it changed.
  template <class... Values>
  Result<std::int64_t> ChangedRows(const char* sql, const Values&... values);
  // The first row of `sql`, as `read(row)` makes it; nullopt without a row.
  template <class Read, class... Values>
  auto OneRow(const char* sql, Read read, const Values&... values)
      -> Result<std::optional<std::invoke_result_t<Read, const SqlRow&>>>;
  // Every row of `sql`, each as `read(row)` makes it.
  template <class Read, class... Values>
  auto AllRows(const char* sql, Read read, const Values&... values)
      -> Result<std::vector<std::invoke_result_t<Read, const SqlRow&>>>;

 protected:
  using RowSink = std::function<void(const SqlRow&)>;
  // Runs `sql` to its end with `values` bound, handing every row it returns to `each` (when
  // given), and answers how many rows it changed.
  virtual Result<std::int64_t> Statement(const char* sql, std::span<const SqlValue> values, const RowSink* each) = 0;

 private:
  template <class... Values>
  static std::array<SqlValue, sizeof...(Values)> Bound(const Values&... values) {
    return {SqlValue(values)...};
  }
};

template <class... Values>
Status SqlConnection::Run(const char* sql, const Values&... values) {
  const auto bound = Bound(values...);
  auto ran = Statement(sql, bound, nullptr);
  if (!ran) return ran.Failure();
  return Done{};
}

template <class... Values>
Result<std::int64_t> SqlConnection::ChangedRows(const char* sql, const Values&... values) {
  const auto bound = Bound(values...);
  return Statement(sql, bound, nullptr);
}

template <class Read, class... Values>
auto SqlConnection::OneRow(const char* sql, Read read, const Values&... values)
    -> Result<std::optional<std::invoke_result_t<Read, const SqlRow&>>> {
  std::optional<std::invoke_result_t<Read, const SqlRow&>> first;
  const RowSink keepFirst = [&](const SqlRow& row) {
    if (!first) first.emplace(read(row));
  };
  const auto bound = Bound(values...);
  auto ran = Statement(sql, bound, &keepFirst);
  if (!ran) return ran.Failure();
  return first;
}

template <class Read, class... Values>
auto SqlConnection::AllRows(const char* sql, Read read, const Values&... values)
    -> Result<std::vector<std::invoke_result_t<Read, const SqlRow&>>> {
  std::vector<std::invoke_result_t<Read, const SqlRow&>> rows;
  const RowSink keepAll = [&](const SqlRow& row) { rows.push_back(read(row)); };
  const auto bound = Bound(values...);
  auto ran = Statement(sql, bound, &keepAll);
  if (!ran) return ran.Failure();
  return rows;
}

}  // namespace brisk::server
