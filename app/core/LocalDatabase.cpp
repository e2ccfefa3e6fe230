#include "app/core/LocalDatabase.h"

#include <cassert>
#include <system_error>
#include <unordered_map>

#include <sqlite3.h>

namespace brisk::app {
namespace {

constexpr char kDatabaseMissing[] = "Database does not exists!";
constexpr char kTableMissing[] = "Table does not exists!";
constexpr char kWrongCondition[] = "Wrong condition!";
constexpr char kNotConnected[] = "Database is not connected!";
constexpr char kNameInvalid[] = "Database name invalid!";
constexpr char kCreateFailed[] = "Unable to create database. ";
constexpr char kCreateTableFailed[] = "Unable to create table.";
constexpr char kInsertFailed[] = "Unable to insert.";
constexpr char kUpdateFailed[] = "Unable to update.";
constexpr char kDeleteFailed[] = "Unable to delete row.";
constexpr char kSelectFailed[] = "Unable to select data.";
constexpr char kGetAllFailed[] = "Unable to select data from table.";

// Names cannot be bound, so they go into the statement quoted, which keeps any character in a
// name from changing what the statement does.
std::string QuoteName(std::string_view name) {
  std::string quoted = "\"";
  for (const char c : name) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  quoted += '"';
  return quoted;
}

std::string Failure(const char* prefix, const std::string& detail) { return std::string(prefix) + "\n" + detail; }

std::string CreateTableSql(const TableSchema& schema) {
  std::string sql = "CREATE TABLE " + QuoteName(schema.name) + " (";
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < schema.fields.size(); ++i) {
    const SchemaField& field = schema.fields[i];
    if (i > 0) sql += ", ";
    sql += QuoteName(field.name) + " " + TypeWord(field.type);
    if (field.size > 0) sql += "(" + std::to_string(field.size) + ")";
    if (field.notNull) sql += " NOT NULL";
    if (field.unique) sql += " UNIQUE";
    if (field.primaryKey) keys.push_back(QuoteName(field.name));
  }
  if (!keys.empty()) {
    sql += ", PRIMARY KEY (";
    for (std::size_t i = 0; i < keys.size(); ++i) sql += (i > 0 ? ", " : "") + keys[i];
    sql += ")";
  }
  return sql + ")";
}

std::string WhereClause(const Condition& condition) {
  return " WHERE " + QuoteName(condition.column) + " " + OperatorText(condition.kind) + " ?";
}

// The connection's prepared statements, by their text.
using StatementCache = std::unordered_map<std::string, sqlite3_stmt*>;

// A prepared statement taken from the connection's cache and handed back reset, however the
// operation ends. A statement the cache cannot hold (it is full, or its copy is in use) is
// prepared for this use alone and finalised after it.
class Statement {
 public:
  Statement(sqlite3* connection, StatementCache& cache, const std::string& sql) : connection_(connection) {
    auto cached = cache.find(sql);
    if (cached != cache.end() && sqlite3_stmt_busy(cached->second) == 0) {
      statement_ = cached->second;
      ok_ = true;
      return;
    }
    ok_ = sqlite3_prepare_v3(connection, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                             &statement_, nullptr) == SQLITE_OK;
    if (ok_ && cached == cache.end() && cache.size() < kCachedStatements) {
      cache.emplace(sql, statement_);
    } else {
      owned_ = true;
    }
  }
  ~Statement() {
    if (owned_) {
      sqlite3_finalize(statement_);
    } else if (statement_ != nullptr) {
      sqlite3_reset(statement_);
      sqlite3_clear_bindings(statement_);
    }
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Binds every parameter as text, in order.
  bool Bind(const std::vector<std::string>& parameters) {
    for (std::size_t i = 0; ok_ && i < parameters.size(); ++i) {
      ok_ = sqlite3_bind_text(statement_, static_cast<int>(i + 1), parameters[i].data(),
                              static_cast<int>(parameters[i].size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    return ok_;
  }
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step() { return sqlite3_step(statement_); }
  bool Ok() const { return ok_; }
  sqlite3_stmt* Get() const { return statement_; }
  std::string Error() const { return sqlite3_errmsg(connection_); }

 private:
  // The operations build their statements from a few table and column names, so a small cache
  // holds every statement a screen runs.
  static constexpr std::size_t kCachedStatements = 64;

  sqlite3* connection_;
  sqlite3_stmt* statement_ = nullptr;
  bool ok_ = false;
  bool owned_ = false;
};

// The file is written through a write-ahead log: a commit appends to the log and nothing is
// rewritten in place, so an app killed at any moment leaves the last commit whole, and with
// synchronous=NORMAL a commit does not wait for the disk (the log is flushed when it is folded
// back into the file). A power cut may drop the last few commits, never the file: what the
// tables hold is a copy of what the server keeps. A file system that cannot map the log's index
// keeps the rollback journal, and the file works as before.
void UseWriteAheadLog(sqlite3* connection) {
  sqlite3_exec(connection, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  sqlite3_exec(connection, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
}

std::shared_ptr<LocalDatabase>& SharedSlot() {
  // The event is made first so that it outlives the instance at exit.
  DatabaseErrors();
  static std::shared_ptr<LocalDatabase> slot;
  return slot;
}

}  // namespace

const char* TypeWord(FieldType type) {
  switch (type) {
    case FieldType::Integer: return "INT";
    case FieldType::String: return "STRING";
    case FieldType::Text: return "TEXT";
    case FieldType::Varchar: return "VARCHAR";
  }
  assert(false && "unknown field type");
  return "VARCHAR";
}

const char* OperatorText(Comparison kind) {
  switch (kind) {
    case Comparison::LessThan: return "<";
    case Comparison::GreaterThan: return ">";
    case Comparison::EqualTo: return "=";
  }
  assert(false && "unknown comparison");
  return "=";
}

std::shared_ptr<LocalDatabase> LocalDatabase::Shared() {
  std::shared_ptr<LocalDatabase>& slot = SharedSlot();
  if (!slot) slot = std::make_shared<LocalDatabase>();
  return slot;
}

LocalDatabase::LocalDatabase(DatabaseErrorEvent& errors) : errors_(&errors) {}

LocalDatabase::~LocalDatabase() { Close(); }

bool LocalDatabase::Exists() const {
  std::error_code error;
  return !fileName_.empty() && std::filesystem::is_regular_file(FilePath(), error);
}

bool LocalDatabase::CreateDatabase(const std::string& fileName, bool overwrite) { return Open(fileName, overwrite); }

bool LocalDatabase::Connect(const std::string& fileName, bool loadFresh) {
  if (loadFresh) {
    Report(Failure(kCreateFailed, "There is no packaged database to load."));
    return false;
  }
  return Open(fileName, false);
}

bool LocalDatabase::Open(const std::string& fileName, bool overwrite) {
  if (fileName.empty()) {
    Report(kNameInvalid);
    return false;
  }
  Close();
  fileName_ = fileName;
  const std::filesystem::path path = FilePath();
  std::error_code error;
  if (overwrite && std::filesystem::exists(path, error)) {
    if (!std::filesystem::remove(path, error)) {
      Report(Failure(kCreateFailed, error.message()));
      return false;
    }
  }
  sqlite3* connection = nullptr;
  const int opened =
      sqlite3_open_v2(path.c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (opened != SQLITE_OK) {
    Report(Failure(kCreateFailed, connection != nullptr ? sqlite3_errmsg(connection) : sqlite3_errstr(opened)));
    sqlite3_close_v2(connection);
    return false;
  }
  // Quoted names must stay names: without this, SQLite reads a quoted name that matches no column
  // as a text literal, and a mistyped column would compare or select a constant instead of failing.
  sqlite3_db_config(connection, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
  sqlite3_db_config(connection, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
  // A file that is not a database opens without complaint; reading its catalogue finds out now.
  char* message = nullptr;
  if (sqlite3_exec(connection, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &message) != SQLITE_OK) {
    Report(Failure(kCreateFailed, message != nullptr ? message : sqlite3_errmsg(connection)));
    sqlite3_free(message);
    sqlite3_close_v2(connection);
    return false;
  }
  UseWriteAheadLog(connection);
  connection_ = connection;
  return true;
}

void LocalDatabase::Close() {
  lastReader_.reset();
  for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
  statements_.clear();
  if (connection_ != nullptr) sqlite3_close_v2(connection_);
  connection_ = nullptr;
}

void LocalDatabase::Dispose() {
  Close();
  std::shared_ptr<LocalDatabase>& slot = SharedSlot();
  if (slot.get() == this) slot.reset();
}

LocalDatabase::TableState LocalDatabase::LookUpTable(std::string_view table, std::string& sqliteError) {
  // Table names compare without regard to case in SQLite, so the look-up does too.
  Statement lookUp(connection_, statements_,
                   "SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE");
  if (!lookUp.Bind({std::string(table)})) {
    sqliteError = lookUp.Error();
    return TableState::Failed;
  }
  const int step = lookUp.Step();
  if (step == SQLITE_ROW) return TableState::Present;
  if (step == SQLITE_DONE) return TableState::Missing;
  sqliteError = lookUp.Error();
  return TableState::Failed;
}

bool LocalDatabase::CheckFileAndTable(std::string_view table, const char* failurePrefix) {
  if (!Exists()) {
    Report(kDatabaseMissing);
    return false;
  }
  if (!IsConnected()) {
    Report(kNotConnected);
    return false;
  }
  std::string sqliteError;
  switch (LookUpTable(table, sqliteError)) {
    case TableState::Present: return true;
    case TableState::Missing: Report(kTableMissing); return false;
    case TableState::Failed: Report(Failure(failurePrefix, sqliteError)); return false;
  }
  return false;
}

bool LocalDatabase::CheckCondition(const Condition& condition) {
  if (condition.column.empty() || condition.value.empty()) {
    Report(kWrongCondition);
    return false;
  }
  return true;
}

bool LocalDatabase::CreateTable(const TableSchema& schema) {
  if (!Exists()) {
    Report(kDatabaseMissing);
    return false;
  }
  if (schema.name.empty()) {
    Report("No schema name!");
    return false;
  }
  if (schema.fields.empty()) {
    Report("Empty schema!");
    return false;
  }
  if (!IsConnected()) {
    Report(kNotConnected);
    return false;
  }
  std::string sqliteError;
  switch (LookUpTable(schema.name, sqliteError)) {
    case TableState::Present: Report("Table " + schema.name + " already exists."); return false;
    case TableState::Failed: Report(Failure(kCreateTableFailed, sqliteError)); return false;
    case TableState::Missing: break;
  }
  return Execute(CreateTableSql(schema), {}, kCreateTableFailed) >= 0;
}

int LocalDatabase::Insert(std::string_view table, const std::vector<ColumnValue>& values) {
  if (!CheckFileAndTable(table, kInsertFailed)) return -1;
  std::string columns, placeholders;
  std::vector<std::string> parameters;
  for (const ColumnValue& pair : values) {
    columns += (columns.empty() ? "" : ", ") + QuoteName(pair.column);
    placeholders += placeholders.empty() ? "?" : ", ?";
    parameters.push_back(pair.value);
  }
  return Execute("INSERT INTO " + QuoteName(table) + " (" + columns + ") VALUES (" + placeholders + ")",
                 parameters, kInsertFailed);
}

int LocalDatabase::Update(std::string_view table, const std::vector<ColumnValue>& values,
                          const Condition& condition) {
  if (!CheckFileAndTable(table, kUpdateFailed) || !CheckCondition(condition)) return -1;
  std::string assignments;
  std::vector<std::string> parameters;
  for (const ColumnValue& pair : values) {
    assignments += (assignments.empty() ? "" : ", ") + QuoteName(pair.column) + " = ?";
    parameters.push_back(pair.value);
  }
  parameters.push_back(condition.value);
  return Execute("UPDATE " + QuoteName(table) + " SET " + assignments + WhereClause(condition), parameters,
                 kUpdateFailed);
}

int LocalDatabase::DeleteRow(std::string_view table, const Condition& condition) {
  if (!CheckFileAndTable(table, kDeleteFailed) || !CheckCondition(condition)) return -1;
  return Execute("DELETE FROM " + QuoteName(table) + WhereClause(condition), {condition.value}, kDeleteFailed);
}

std::shared_ptr<DatabaseReader> LocalDatabase::Select(std::string_view table, const std::vector<std::string>& columns,
                                                      const Condition& condition) {
  if (!CheckFileAndTable(table, kSelectFailed) || !CheckCondition(condition)) return nullptr;
  std::string list;
  for (const std::string& column : columns) {
    list += (list.empty() ? "" : ", ") + (column == "*" ? column : QuoteName(column));
  }
  return Query("SELECT " + list + " FROM " + QuoteName(table) + WhereClause(condition), {condition.value},
               kSelectFailed);
}

std::shared_ptr<DatabaseReader> LocalDatabase::GetAllData(std::string_view table) {
  if (!IsConnected()) {
    Report(Exists() ? kNotConnected : kTableMissing);
    return nullptr;
  }
  std::string sqliteError;
  switch (LookUpTable(table, sqliteError)) {
    case TableState::Missing: Report(kTableMissing); return nullptr;
    case TableState::Failed: Report(Failure(kGetAllFailed, sqliteError)); return nullptr;
    case TableState::Present: break;
  }
  return Query("SELECT * FROM " + QuoteName(table), {}, kGetAllFailed);
}

int LocalDatabase::Execute(const std::string& sql, const std::vector<std::string>& parameters,
                           const char* failurePrefix) {
  Statement statement(connection_, statements_, sql);
  if (!statement.Ok() || !statement.Bind(parameters)) {
    Report(Failure(failurePrefix, statement.Error()));
    return -1;
  }
  if (statement.Step() != SQLITE_DONE) {
    Report(Failure(failurePrefix, statement.Error()));
    return -1;
  }
  return sqlite3_changes(connection_);
}

std::shared_ptr<DatabaseReader> LocalDatabase::Query(const std::string& sql,
                                                     const std::vector<std::string>& parameters,
                                                     const char* failurePrefix) {
  lastReader_.reset();
  Statement statement(connection_, statements_, sql);
  if (!statement.Ok() || !statement.Bind(parameters)) {
    Report(Failure(failurePrefix, statement.Error()));
    return nullptr;
  }
  const int columnCount = sqlite3_column_count(statement.Get());
  std::vector<std::string> columns;
  for (int i = 0; i < columnCount; ++i) columns.emplace_back(sqlite3_column_name(statement.Get(), i));
  std::vector<DatabaseReader::Row> rows;
  int step = SQLITE_ROW;
  while ((step = statement.Step()) == SQLITE_ROW) {
    DatabaseReader::Row row;
    row.reserve(static_cast<std::size_t>(columnCount));
    for (int i = 0; i < columnCount; ++i) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.Get(), i));
      row.emplace_back(text != nullptr ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement.Get(), i)))
                                       : std::string());
    }
    rows.push_back(std::move(row));
  }
  if (step != SQLITE_DONE) {
    Report(Failure(failurePrefix, statement.Error()));
    return nullptr;
  }
  lastReader_ = std::make_shared<DatabaseReader>(std::move(columns), std::move(rows), *errors_);
  return lastReader_;
}

bool OpenInDirectory(LocalDatabase& database, const std::filesystem::path& directory, const std::string& fileName) {
  database.SetDirectory(directory);
  database.SetFileName(fileName);
  if (database.Exists()) return database.Connect(fileName, false);
  return database.CreateDatabase(fileName, false) && database.Connect(fileName, false);
}

}  // namespace brisk::app
