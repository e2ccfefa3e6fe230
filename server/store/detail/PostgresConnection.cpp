/*
 * Wraps libpq: opens a connection, runs SQL on it and turns libpq's results and messages into the
 * server's own Result and Status. Statement packs its values into PostgresParams and goes through
 * Query, which prepares each statement once per connection; Execute sends plain SQL and serves the
 * transaction class. Both paths end in Checked, which takes over the raw result and records
 * whether the latest failure is worth a retry. A connection carries state from call to call,
 * namely its prepared statements, its open transaction and its last error.
 */
#include "server/store/detail/PostgresConnection.h"

#include <cstdlib>
#include <string_view>
#include <variant>

namespace brisk::server::detail {
namespace {

// libpq ends its messages with a newline, which would break up the longer texts they are put into.
// Newlines inside a message stay. A null or blank message becomes "unknown error", so an error
// never has an empty reason.
std::string Trimmed(const char* message) {
  std::string text = message ? message : "";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text.empty() ? std::string("unknown error") : text;
}

}  // namespace

// Each call adds one entry to all three arrays, null or not, since libpq reads them side by side
// by parameter number. A null pointer is how libpq is told NULL; an empty string has a real
// pointer and length 0.
void PostgresParams::Push(const std::optional<std::string>& value, int format) {
  if (value) {
    storage_.push_back(*value);
    // The pointer leads into the stored copy, so storage_ must keep its elements where they are as
    // it grows. Short strings hold their characters inside themselves, and moving one would leave
    // this pointer dangling.
    pointers_.push_back(storage_.back().data());
    lengths_.push_back(static_cast<int>(storage_.back().size()));
  } else {
    pointers_.push_back(nullptr);
    lengths_.push_back(0);
  }
  formats_.push_back(format);
}

void PostgresParams::Add(std::string_view text) { Push(std::string(text), 0); }
void PostgresParams::Add(std::int64_t number) { Push(std::to_string(number), 0); }
// Format 1 sends the bytes raw with their length, so zero bytes survive. The text parameters use
// format 0, where libpq reads up to the first zero byte and ignores the length.
void PostgresParams::Add(PostgresBytes bytes) { Push(std::string(bytes.bytes), 1); }
void PostgresParams::Add(PostgresNull) { Push(std::nullopt, 0); }
void PostgresParams::Add(const std::optional<std::string>& text) { Push(text, 0); }
// The overload is picked by the type the value holds at the moment, so each type SqlValue can hold
// needs an Add of its own. The number 42 travels as the text "42".
void PostgresParams::Add(const SqlValue& value) {
  std::visit([&](const auto& held) { Add(held); }, value.held());
}

PostgresResult::PostgresResult(PGresult* result, std::string error)
    : result_(result, PQclear), error_(std::move(error)) {}

// 23505 is PostgreSQL's code for a unique violation. The code is compared and not the message,
// whose wording changes with the server's language.
bool PostgresResult::IsUniqueViolation() const {
  const char* state = result_ ? PQresultErrorField(result_.get(), PG_DIAG_SQLSTATE) : nullptr;
  return state && std::string_view(state) == "23505";
}

// 40001 is a serialization failure and 40P01 a deadlock. Either one aborts the whole transaction,
// so a retry has to start again from its beginning, not from the failed statement.
bool PostgresResult::AsksRetry() const {
  const char* state = result_ ? PQresultErrorField(result_.get(), PG_DIAG_SQLSTATE) : nullptr;
  return state && (std::string_view(state) == "40001" || std::string_view(state) == "40P01");
}

// For a SELECT libpq reports the number of rows read. Commands without a count, such as CREATE
// TABLE, report an empty string, which comes out as 0.
std::int64_t PostgresResult::ChangedRows() const {
  return Ok() ? std::strtoll(PQcmdTuples(result_.get()), nullptr, 10) : 0;
}

int PostgresResult::Rows() const { return Ok() ? PQntuples(result_.get()) : 0; }

// NULL arrives as an empty string and so reads as 0 here and as "" in Text; ask IsNull first where
// the difference matters. Row and column count from 0.
std::int64_t PostgresResult::Int(int row, int column) const {
  return std::strtoll(PQgetvalue(result_.get(), row, column), nullptr, 10);
}

std::string PostgresResult::Text(int row, int column) const {
  return std::string(PQgetvalue(result_.get(), row, column),
                     static_cast<std::size_t>(PQgetlength(result_.get(), row, column)));
}

bool PostgresResult::IsNull(int row, int column) const { return PQgetisnull(result_.get(), row, column) == 1; }

Result<std::unique_ptr<PostgresConnection>> PostgresConnection::Open(const std::string& url) {
  // Defaults come first so that the URL's own settings override them.
  const char* keywords[] = {"connect_timeout", "client_encoding", "fallback_application_name", "dbname", nullptr};
  const char* values[] = {"5", "UTF8", "brisklane-server", url.c_str(), nullptr};
  // The final 1 lets libpq expand the URL given as dbname into its separate settings. Without it
  // the whole URL would be taken for a database name.
  PGconn* connection = PQconnectdbParams(keywords, values, 1);
  if (!connection) return Error{"cannot connect to PostgreSQL: out of memory"};
  // A failed attempt still returns an object that must be freed. Its message belongs to that
  // object, so the text is copied before PQfinish.
  if (PQstatus(connection) != CONNECTION_OK) {
    std::string text = Trimmed(PQerrorMessage(connection));
    PQfinish(connection);
    return Error{"cannot connect to PostgreSQL (" + DescribePostgresUrl(url) + "): " + text};
  }
  // Notices ("already exists, skipping") are for people at a prompt, not for the server's output.
  PQsetNoticeProcessor(connection, [](void*, const char*) {}, nullptr);
  return std::unique_ptr<PostgresConnection>(new PostgresConnection(connection));
}

PostgresConnection::~PostgresConnection() { PQfinish(connection_); }

int PostgresConnection::Socket() const { return PQsocket(connection_); }

// Reads what has arrived without waiting and empties the queue, so several notifications give a
// single true. False means that none came or that reading failed.
bool PostgresConnection::TakeNotifications() {
  if (PQconsumeInput(connection_) == 0) return false;
  bool came = false;
  while (PGnotify* notification = PQnotifies(connection_)) {
    PQfreemem(notification);
    came = true;
  }
  return came;
}

std::string PostgresConnection::LastError() const { return "database: " + Trimmed(PQerrorMessage(connection_)); }

// Takes ownership of the result. A null one counts as a fatal error, and then the connection's own
// message is used, as it is when the result's message is empty.
PostgresResult PostgresConnection::Checked(PGresult* result) {
  const auto status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
  if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) {
    lastFailureAsksRetry_ = false;
    return PostgresResult(result);
  }
  const char* message = result ? PQresultErrorMessage(result) : nullptr;
  PostgresResult failed(result, message && *message ? "database: " + Trimmed(message) : LastError());
  // Kept on the connection because Execute and Statement pass on an Error without the SQLSTATE.
  // The next successful call clears it.
  lastFailureAsksRetry_ = failed.AsksRetry();
  return failed;
}

// Prepared statements live as long as the server session, so the names are kept per connection:
// the first is s1, the next s2. Entries are not removed here, so values belong in params; writing
// them into sql would prepare a new statement for each value. A failed prepare stores nothing and
// is tried again next time.
PostgresResult PostgresConnection::Query(const char* sql, const PostgresParams& params) {
  auto found = prepared_.find(sql);
  if (found == prepared_.end()) {
    const std::string name = "s" + std::to_string(prepared_.size() + 1);
    auto prepared = Checked(PQprepare(connection_, name.c_str(), sql, 0, nullptr));
    if (!prepared) return prepared;
    found = prepared_.emplace(sql, name).first;
  }
  // The final 0 asks for results as text, which Int relies on when it parses digits.
  return Checked(PQexecPrepared(connection_, found->second.c_str(), params.Count(), params.Values(), params.Lengths(),
                                params.Formats(), 0));
}

Result<std::int64_t> PostgresConnection::Statement(const char* sql, std::span<const SqlValue> values,
                                                   const RowSink* each) {
  PostgresParams params;
  for (const auto& value : values) params.Add(value);
  const auto result = Query(sql, params);
  if (!result) return Error{result.IsUniqueViolation() ? ErrorCode::Conflict : ErrorCode::Unavailable, result.ErrorText()};
  // The whole result is already in memory when the sink sees its first row, so large reads cost
  // memory accordingly.
  if (each) {
    for (int row = 0; row < result.Rows(); ++row) (*each)(PostgresRow(result, row));
  }
  return result.ChangedRows();
}

// Takes no parameters, so values must not be pasted into sql. PQexec accepts several statements
// separated by semicolons and returns the last result.
Status PostgresConnection::Execute(const std::string& sql) {
  auto result = Checked(PQexec(connection_, sql.c_str()));
  if (!result) return Error{result.ErrorText()};
  return Done{};
}

bool PostgresConnection::IsOpen() const {
  return PQstatus(connection_) == CONNECTION_OK && PQtransactionStatus(connection_) == PQTRANS_IDLE;
}

// A close by the server shows only once the waiting input is read, hence the second IsOpen. No
// query is sent, so the check costs no round trip.
bool PostgresConnection::IsUsable() { return IsOpen() && PQconsumeInput(connection_) == 1 && IsOpen(); }

// Leaving a scope early, by return or exception, undoes the work. The outcome is dropped because a
// destructor has nobody to report it to.
PostgresTransaction::~PostgresTransaction() {
  if (open_) (void)connection_.Execute("ROLLBACK");
}

Status PostgresTransaction::Begin(const char* statement) {
  auto status = connection_.Execute(statement);
  // Only a successful BEGIN is marked open, so a failed one is not followed by a ROLLBACK.
  open_ = status.Ok();
  return status;
}

Status PostgresTransaction::Commit() {
  auto status = connection_.Execute("COMMIT");
  open_ = false;  // a failed COMMIT has ended the transaction too
  return status;
}

std::string DescribePostgresUrl(const std::string& url) {
  char* error = nullptr;
  PQconninfoOption* options = PQconninfoParse(url.c_str(), &error);
  if (!options) {
    std::string text = error ? Trimmed(error) : "out of memory";
    PQfreemem(error);
    return "an unreadable URL: " + text;
  }
  std::string described;
  // The outer loop fixes the order whatever the URL's own, as in "host=db1 port=5433 dbname=shop".
  // Only these names are looked up, so a parsed password is left out.
  for (const std::string_view wanted : {"host", "hostaddr", "port", "dbname", "user"}) {
    for (const PQconninfoOption* option = options; option->keyword; ++option) {
      if (!option->val || wanted != option->keyword) continue;
      if (!described.empty()) described += ' ';
      described += std::string(wanted) + "=" + option->val;
    }
  }
  PQconninfoFree(options);
  return described.empty() ? std::string("libpq defaults") : described;
}

}  // namespace brisk::server::detail
