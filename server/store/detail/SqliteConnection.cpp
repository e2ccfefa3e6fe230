/*
 * Runs SQL on one SQLite connection through prepared statements that are cached and reused.
 * Query() finds or prepares a statement and lends it to a SqliteQuery, which binds values, steps
 * through the rows and resets the statement when destroyed. The cached statement is shared, so two
 * queries over the same text must not be alive at once. A failure to prepare travels inside the
 * query and comes out of Step(). Statement() takes this whole path for the SqlConnection
 * interface.
 */
#include "server/store/detail/SqliteConnection.h"

#include <string_view>
#include <type_traits>
#include <variant>

namespace brisk::server::detail {

SqliteQuery::SqliteQuery(SqliteConnection& connection, sqlite3_stmt* statement, std::string prepareError)
    : connection_(connection), statement_(statement), prepareError_(std::move(prepareError)) {}

SqliteQuery::~SqliteQuery() {
  if (!statement_) return;
  // Reset ends the run but keeps the bound values, so they are cleared separately; otherwise a
  // parameter left unbound in the next use would still hold this one's value instead of NULL.
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

SqliteQuery& SqliteQuery::Bind(int index, std::string_view text) {
  if (!statement_) return *this;
  // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the view may point into a
  // temporary.
  sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  return *this;
}

SqliteQuery& SqliteQuery::Bind(int index, std::int64_t number) {
  if (!statement_) return *this;
  sqlite3_bind_int64(statement_, index, number);
  return *this;
}

SqliteQuery& SqliteQuery::BindBlob(int index, std::string_view bytes) {
  if (!statement_) return *this;
  sqlite3_bind_blob(statement_, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
  return *this;
}

SqliteQuery& SqliteQuery::BindNull(int index) {
  if (!statement_) return *this;
  sqlite3_bind_null(statement_, index);
  return *this;
}

SqliteQuery& SqliteQuery::BindValue(int index, const SqlValue& value) {
  std::visit(
      [&](const auto& held) {
        using Held = std::decay_t<decltype(held)>;
        // The branch is chosen at compile time for each type the value can hold, so a type added
        // to SqlValue needs a matching Bind() overload or a branch here.
        if constexpr (std::is_same_v<Held, SqlNull>) {
          BindNull(index);
        } else if constexpr (std::is_same_v<Held, SqlBytes>) {
          BindBlob(index, held.bytes);
        } else {
          Bind(index, held);
        }
      },
      value.held());
  return *this;
}

Result<bool> SqliteQuery::Step() {
  if (!statement_) return Error{"database: " + prepareError_};
  const int rc = sqlite3_step(statement_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // The extended code tells which constraint failed. It belongs to the connection's latest call,
  // so it is read before anything else runs. A second row with an existing key gives Conflict,
  // while a locked file gives Unavailable.
  const int detail = sqlite3_extended_errcode(connection_.db_);
  const bool taken = detail == SQLITE_CONSTRAINT_UNIQUE || detail == SQLITE_CONSTRAINT_PRIMARYKEY;
  return Error{taken ? ErrorCode::Conflict : ErrorCode::Unavailable, "database: " + connection_.LastError()};
}

Status SqliteQuery::Run() {
  for (;;) {
    auto row = Step();
    if (!row) return row.Failure();
    if (!*row) return Done{};
  }
}

std::int64_t SqliteQuery::Int(int column) const { return sqlite3_column_int64(statement_, column); }

std::string SqliteQuery::Text(int column) const {
  // The text is fetched before its size because fetching may convert the value, and the size must
  // be that of the converted text. Using the size keeps embedded NUL bytes; a NULL column reads as
  // an empty string.
  const auto* text = sqlite3_column_text(statement_, column);
  const int size = sqlite3_column_bytes(statement_, column);
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size)) : std::string();
}

bool SqliteQuery::IsNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

namespace {

// SQLite counts every allocation under one process-wide mutex for sqlite3_memory_used(), which
// the server never asks; with many threads reading that mutex costs more than the queries. The
// setting only takes before the library starts, so it is made once, before the first open.
void TurnMemoryStatisticsOff() {
  static const bool once = [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    return true;
  }();
  (void)once;
}

// The statement as SQLite reads it. SQLite takes `$1` for a parameter named "$1", numbered by
// where it first appears, so the numbered placeholders become `?1`; and a row lock means nothing
// under SQLite's one writer, so a trailing FOR UPDATE goes.
std::string InSqliteDialect(const char* sql) {
  std::string text;
  // The quote character that is open, or 0 outside quotes. A doubled quote, as in 'it''s', closes
  // and reopens at once, so the state stays right.
  char quote = 0;
  for (const char* c = sql; *c != '\0'; ++c) {
    if (quote != 0) {
      if (*c == quote) quote = 0;
    } else if (*c == '\'' || *c == '"') {
      quote = *c;
    } else if (*c == '$' && c[1] >= '0' && c[1] <= '9') {
      // Only the dollar sign is replaced; the digits are copied by the next rounds. So "id = $12
      // AND name = '$1'" becomes "id = ?12 AND name = '$1'".
      text += '?';
      continue;
    }
    text += *c;
  }
  constexpr std::string_view kRowLock = " FOR UPDATE";
  // Matches only at the very end: "SELECT 1 FOR UPDATE" has 19 characters and loses 11, leaving
  // "SELECT 1".
  if (text.size() >= kRowLock.size() && text.compare(text.size() - kRowLock.size(), kRowLock.size(), kRowLock) == 0) {
    text.resize(text.size() - kRowLock.size());
  }
  return text;
}

}  // namespace

Result<std::unique_ptr<SqliteConnection>> SqliteConnection::Open(const std::filesystem::path& file,
                                                                 std::chrono::milliseconds busyTimeout) {
  TurnMemoryStatisticsOff();
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    // A null handle means SQLite could not allocate one, so only the code can be put into words.
    // Otherwise the message belongs to the handle, which needs closing even after a failed open,
    // and is copied first.
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    return Error{"cannot open the database " + file.string() + ": " + text};
  }
  // Owns the handle from here on, so the error return below closes it too.
  std::unique_ptr<SqliteConnection> connection(new SqliteConnection(db));
  // Writers of other processes wait for each other instead of failing, for a bounded time; WAL
  // lets readers run beside a writer.
  sqlite3_busy_timeout(db, static_cast<int>(busyTimeout.count()));
  // synchronous=NORMAL under WAL survives a crash of the process; only a power cut can lose the
  // last commits, never corrupt the file.
  if (auto status = connection->Execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; "
                                        "PRAGMA foreign_keys=ON;");
      !status) {
    return Error{"cannot set up the database " + file.string() + ": " + status.ErrorText()};
  }
  return connection;
}

SqliteConnection::~SqliteConnection() {
  // Statements go first: sqlite3_close() refuses to close a connection that still has some.
  for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
  sqlite3_close(db_);
}

SqliteQuery SqliteConnection::Query(const char* sql) {
  // The key is the pointer, not the characters: equal texts at two addresses are prepared twice,
  // and a reused buffer would find the statement of its old text.
  auto found = statements_.find(sql);
  if (found == statements_.end()) {
    sqlite3_stmt* statement = nullptr;
    const std::string text = InSqliteDialect(sql);
    if (sqlite3_prepare_v3(db_, text.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
      // A failed statement is not cached, so the next call with this text prepares it again.
      sqlite3_finalize(statement);
      return SqliteQuery(*this, nullptr, LastError());
    }
    found = statements_.emplace(sql, statement).first;
  }
  return SqliteQuery(*this, found->second, {});
}

Result<std::int64_t> SqliteConnection::Statement(const char* sql, std::span<const SqlValue> values,
                                                 const RowSink* each) {
  auto query = Query(sql);
  int index = 0;
  // Parameters count from 1, so the first value goes to $1.
  for (const auto& value : values) query.BindValue(++index, value);
  for (;;) {
    auto row = query.Step();
    if (!row) return row.Failure();
    if (!*row) break;
    // The query itself serves as the row, and the next Step() moves it on, so the sink must read
    // what it needs before returning.
    if (each) (*each)(query);
  }
  return std::int64_t{Changes()};
}

Status SqliteConnection::Execute(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    // SQLite allocated the message, so it is copied before being freed.
    std::string text = message ? message : LastError();
    sqlite3_free(message);
    return Error{"database: " + text};
  }
  return Done{};
}

int SqliteConnection::Changes() const { return sqlite3_changes(db_); }
std::int64_t SqliteConnection::TotalChanges() const { return sqlite3_total_changes64(db_); }
// Autocommit is off from BEGIN until the transaction ends, so 0 means one is open.
bool SqliteConnection::InTransaction() const { return sqlite3_get_autocommit(db_) == 0; }
std::string SqliteConnection::LastError() const { return sqlite3_errmsg(db_); }

SqliteTransaction::~SqliteTransaction() {
  if (open_) (void)connection_.Execute("ROLLBACK");
}

Status SqliteTransaction::Begin() {
  auto status = connection_.Execute("BEGIN IMMEDIATE");
  // Stays false when BEGIN fails, for example inside a transaction already open, so the destructor
  // does not roll back what this object never began.
  open_ = status.Ok();
  return status;
}

Status SqliteTransaction::Commit() {
  auto status = connection_.Execute("COMMIT");
  // A failed COMMIT can leave the transaction open, so the flag stays set and the destructor rolls
  // back.
  if (status) open_ = false;
  return status;
}

}  // namespace brisk::server::detail
