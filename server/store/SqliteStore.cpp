/*
 * Keeps the server's data in one SQLite file and brings that file's schema up to date before
 * anything else uses it. Open() migrates on a first connection, puts that connection in the idle
 * pool and gives a second one to the group commit. From then on reads lease pooled connections,
 * while rule writes go through the group commit. A whole-database copy reads tables in
 * StoreTables() order as optional strings and inserts them through a fill, which holds writeMutex_
 * and one transaction from start to end.
 */
#include "server/store/SqliteStore.h"

#include <array>
#include <cassert>
#include <cerrno>
#include <cstdlib>
#include <utility>

#include "server/store/detail/SqliteConnection.h"
#include "server/store/detail/SqliteGroupCommit.h"
#include "server/store/detail/SqliteWakeSocket.h"
#include "server/store/rules/Rule.h"

namespace brisk::server {

using detail::SqliteConnection;
using detail::SqliteTransaction;
using Refuses = detail::SqliteGroupCommit::Refuses;

namespace {

// Each step moves the schema one version on; a database is brought forward one step at a time,
// each in its own transaction, and user_version records where it stands.
constexpr std::array<const char*, 15> kMigrations = {
    R"sql(
CREATE TABLE players(
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  surname TEXT NOT NULL,
  email TEXT NOT NULL,
  email_key TEXT NOT NULL UNIQUE,
  cell TEXT NOT NULL,
  referral_code TEXT NOT NULL,
  external_id TEXT UNIQUE,
  password_verifier TEXT NOT NULL,
  handle TEXT NOT NULL,
  tickets INTEGER NOT NULL,
  coins INTEGER NOT NULL,
  catalogue_taken INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL);
CREATE TABLE sessions(
  token_hash BLOB PRIMARY KEY,
  player_id INTEGER NOT NULL REFERENCES players(id),
  created_at INTEGER NOT NULL) WITHOUT ROWID;
CREATE TABLE wallet_ledger(
  id INTEGER PRIMARY KEY,
  player_id INTEGER NOT NULL REFERENCES players(id),
  old_tickets INTEGER NOT NULL,
  old_coins INTEGER NOT NULL,
  new_tickets INTEGER NOT NULL,
  new_coins INTEGER NOT NULL,
  changed_at INTEGER NOT NULL,
  script TEXT NOT NULL);
CREATE INDEX wallet_ledger_player ON wallet_ledger(player_id);
CREATE TRIGGER wallet_ledger_no_update BEFORE UPDATE ON wallet_ledger
  BEGIN SELECT RAISE(ABORT, 'the wallet ledger is append-only'); END;
CREATE TRIGGER wallet_ledger_no_delete BEFORE DELETE ON wallet_ledger
  BEGIN SELECT RAISE(ABORT, 'the wallet ledger is append-only'); END;
CREATE TABLE competitions(
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  end_date TEXT NOT NULL,
  ticket_amount INTEGER NOT NULL,
  description TEXT NOT NULL,
  question TEXT NOT NULL,
  answer TEXT NOT NULL,
  rules TEXT NOT NULL,
  picture TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  winner_entry_id INTEGER);
CREATE INDEX competitions_end_date ON competitions(end_date);
CREATE TABLE entries(
  id INTEGER PRIMARY KEY,
  competition_id INTEGER NOT NULL REFERENCES competitions(id),
  player_id INTEGER NOT NULL REFERENCES players(id),
  entered_at INTEGER NOT NULL);
CREATE INDEX entries_competition ON entries(competition_id);
CREATE TABLE coming_soon(
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL UNIQUE,
  vote_total INTEGER NOT NULL);
CREATE TABLE votes(
  id INTEGER PRIMARY KEY,
  coming_soon_id INTEGER NOT NULL REFERENCES coming_soon(id),
  player_id INTEGER NOT NULL REFERENCES players(id),
  voted_at INTEGER NOT NULL);
CREATE TABLE catalogue_state(
  singleton INTEGER PRIMARY KEY CHECK (singleton = 1),
  version INTEGER NOT NULL);
INSERT INTO catalogue_state(singleton, version) VALUES (1, 0);
)sql",
    R"sql(
CREATE TABLE password_check_addresses(
  id INTEGER PRIMARY KEY,
  player_id INTEGER NOT NULL REFERENCES players(id),
  address TEXT NOT NULL,
  next_check_at INTEGER NOT NULL,
  succeeded_at INTEGER,
  UNIQUE (player_id, address));
CREATE TABLE password_failures(
  id INTEGER PRIMARY KEY,
  player_id INTEGER NOT NULL REFERENCES players(id),
  address TEXT NOT NULL,
  failed_at INTEGER NOT NULL);
CREATE INDEX password_failures_player ON password_failures(player_id, failed_at);
)sql",
    R"sql(
ALTER TABLE sessions ADD COLUMN last_used_at INTEGER NOT NULL DEFAULT 0;
UPDATE sessions SET last_used_at = created_at;
CREATE INDEX sessions_player ON sessions(player_id);
)sql",
    R"sql(
CREATE TABLE IF NOT EXISTS push_outbox(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  player_id INTEGER REFERENCES players(id),
  title TEXT NOT NULL,
  body TEXT NOT NULL,
  created_at INTEGER NOT NULL);
)sql",
    R"sql(
CREATE TABLE ad_creatives(
  id INTEGER PRIMARY KEY,
  placement TEXT NOT NULL,
  name TEXT NOT NULL,
  file TEXT NOT NULL,
  seconds INTEGER NOT NULL,
  link TEXT NOT NULL,
  active INTEGER NOT NULL,
  created_at INTEGER NOT NULL);
CREATE TABLE ad_views(
  id INTEGER PRIMARY KEY,
  creative_id INTEGER NOT NULL REFERENCES ad_creatives(id),
  player_id INTEGER NOT NULL REFERENCES players(id),
  result TEXT NOT NULL,
  viewed_at INTEGER NOT NULL);
CREATE INDEX ad_views_creative ON ad_views(creative_id);
)sql",
    R"sql(
ALTER TABLE ad_creatives ADD COLUMN watch_seconds INTEGER NOT NULL DEFAULT 0;
UPDATE ad_creatives SET watch_seconds = seconds;
ALTER TABLE wallet_ledger ADD COLUMN reason TEXT NOT NULL DEFAULT '';
ALTER TABLE wallet_ledger ADD COLUMN request_id TEXT NOT NULL DEFAULT '';
CREATE TABLE request_answers(
  id INTEGER PRIMARY KEY,
  player_id INTEGER NOT NULL REFERENCES players(id),
  request_id TEXT NOT NULL,
  script TEXT NOT NULL,
  fingerprint TEXT NOT NULL,
  answer TEXT NOT NULL,
  answered_at INTEGER NOT NULL,
  UNIQUE (player_id, request_id));
CREATE INDEX request_answers_age ON request_answers(answered_at);
CREATE TABLE ad_view_grants(
  id INTEGER PRIMARY KEY,
  view_id TEXT NOT NULL UNIQUE,
  player_id INTEGER NOT NULL REFERENCES players(id),
  session_hash BLOB NOT NULL,
  creative_id INTEGER NOT NULL REFERENCES ad_creatives(id),
  purpose TEXT NOT NULL,
  started_at INTEGER NOT NULL,
  ended_at INTEGER,
  finished INTEGER NOT NULL DEFAULT 0,
  used_at INTEGER);
CREATE TABLE coin_drops(
  id INTEGER PRIMARY KEY,
  drop_id TEXT NOT NULL UNIQUE,
  player_id INTEGER NOT NULL REFERENCES players(id),
  board_version INTEGER NOT NULL,
  seed INTEGER NOT NULL,
  cost INTEGER NOT NULL,
  started_at INTEGER NOT NULL,
  claimed_at INTEGER,
  claimed_day TEXT,
  release_x INTEGER,
  slot INTEGER,
  paid_coins INTEGER NOT NULL DEFAULT 0,
  paid_tickets INTEGER NOT NULL DEFAULT 0);
CREATE INDEX coin_drops_player ON coin_drops(player_id, claimed_day);
CREATE TABLE step_claims(
  id INTEGER PRIMARY KEY,
  player_id INTEGER NOT NULL REFERENCES players(id),
  claimed_at INTEGER NOT NULL,
  claimed_day TEXT NOT NULL,
  steps_asked INTEGER NOT NULL,
  steps_paid INTEGER NOT NULL,
  coins_paid INTEGER NOT NULL);
CREATE INDEX step_claims_player ON step_claims(player_id, claimed_day);
)sql",
    R"sql(
CREATE TABLE device_keys(
  id INTEGER PRIMARY KEY,
  key_hash BLOB NOT NULL UNIQUE,
  player_id INTEGER NOT NULL REFERENCES players(id),
  issued_at INTEGER NOT NULL,
  failures INTEGER NOT NULL DEFAULT 0,
  last_failed_at INTEGER NOT NULL DEFAULT 0,
  next_check_at INTEGER NOT NULL DEFAULT 0);
CREATE INDEX device_keys_player ON device_keys(player_id, issued_at);
)sql",
    R"sql(
ALTER TABLE sessions ADD COLUMN catalogue_taken INTEGER NOT NULL DEFAULT 0;
UPDATE sessions SET catalogue_taken = (SELECT p.catalogue_taken FROM players p WHERE p.id = sessions.player_id);
)sql",
    R"sql(
ALTER TABLE competitions ADD COLUMN drawn_at INTEGER;
UPDATE competitions SET drawn_at = 0 WHERE winner_entry_id IS NOT NULL;
CREATE INDEX competitions_undrawn ON competitions(end_date) WHERE drawn_at IS NULL;
)sql",
    R"sql(
ALTER TABLE competitions ADD COLUMN draw_seed TEXT;
ALTER TABLE competitions ADD COLUMN draw_commitment TEXT;
ALTER TABLE competitions ADD COLUMN entry_list_hash TEXT;
ALTER TABLE competitions ADD COLUMN winning_line INTEGER;
CREATE TABLE draw_keys(singleton INTEGER PRIMARY KEY CHECK (singleton = 1), receipt_key TEXT NOT NULL);
)sql",
    R"sql(
CREATE TABLE operators(
  id INTEGER PRIMARY KEY,
  email TEXT NOT NULL,
  email_key TEXT NOT NULL UNIQUE,
  password_verifier TEXT NOT NULL,
  created_at INTEGER NOT NULL);
CREATE TABLE operator_sessions(
  token_hash BLOB PRIMARY KEY,
  operator_id INTEGER NOT NULL REFERENCES operators(id),
  created_at INTEGER NOT NULL) WITHOUT ROWID;
CREATE INDEX operator_sessions_operator ON operator_sessions(operator_id);
CREATE TABLE operator_check_addresses(
  id INTEGER PRIMARY KEY,
  operator_id INTEGER NOT NULL REFERENCES operators(id),
  address TEXT NOT NULL,
  next_check_at INTEGER NOT NULL,
  succeeded_at INTEGER,
  UNIQUE (operator_id, address));
CREATE TABLE operator_failures(
  id INTEGER PRIMARY KEY,
  operator_id INTEGER NOT NULL REFERENCES operators(id),
  address TEXT NOT NULL,
  failed_at INTEGER NOT NULL);
CREATE INDEX operator_failures_operator ON operator_failures(operator_id, failed_at);
CREATE INDEX players_created ON players(created_at);
CREATE INDEX entries_entered ON entries(entered_at);
CREATE INDEX wallet_ledger_changed ON wallet_ledger(changed_at);
CREATE INDEX ad_views_viewed ON ad_views(viewed_at);
CREATE TABLE operator_log(
  id INTEGER PRIMARY KEY,
  operator_email TEXT NOT NULL,
  acted_at INTEGER NOT NULL,
  action TEXT NOT NULL,
  before TEXT NOT NULL,
  after TEXT NOT NULL);
CREATE TRIGGER operator_log_no_update BEFORE UPDATE ON operator_log
  BEGIN SELECT RAISE(ABORT, 'the operator log is append-only'); END;
CREATE TRIGGER operator_log_no_delete BEFORE DELETE ON operator_log
  BEGIN SELECT RAISE(ABORT, 'the operator log is append-only'); END;
)sql",
    R"sql(
ALTER TABLE push_outbox ADD COLUMN ends_sessions INTEGER NOT NULL DEFAULT 0;
ALTER TABLE push_outbox ADD COLUMN session_hash TEXT;
)sql",
    R"sql(
CREATE TABLE password_reset_codes(
  id INTEGER PRIMARY KEY,
  player_id INTEGER REFERENCES players(id),
  address TEXT NOT NULL,
  requested_at INTEGER NOT NULL,
  code_hash TEXT,
  tries INTEGER NOT NULL DEFAULT 0,
  used_at INTEGER);
CREATE INDEX password_reset_codes_player ON password_reset_codes(player_id, requested_at);
CREATE INDEX password_reset_codes_address ON password_reset_codes(address, requested_at);
CREATE INDEX password_reset_codes_requested ON password_reset_codes(requested_at);
)sql",
    R"sql(
ALTER TABLE push_outbox ADD COLUMN competition_id INTEGER;
)sql",
    R"sql(
ALTER TABLE wallet_ledger ADD COLUMN detail TEXT;
)sql",
};


// The schema version `db` stands at. Version 2 once meant the push outbox alone, before the
// failed-password tables took that number; such a database has version 1's tables and the
// outbox, so it is brought forward from 1 (the outbox's step keeps the one it has).
Result<std::size_t> SchemaVersionOf(SqliteConnection& db) {
  // A new SQLite file reports user_version 0, so it counts as version 0 and gets every step from
  // the first.
  auto version = BRISK_TRY(db.OneRow("PRAGMA user_version", rules::FirstInt));
  const auto recorded = static_cast<std::size_t>(version.value_or(0));
  if (recorded != 2) return recorded;
  // Only a recorded 2 is ambiguous, so sqlite_master is asked whether password_failures exists.
  // With the table it is a true version 2; without it the answer is 1, and the second step then
  // creates the table and records 2 again, this time rightly.
  auto limiterTables = BRISK_TRY(db.OneRow(
      "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'password_failures'", rules::FirstInt));
  return limiterTables.value_or(0) > 0 ? recorded : std::size_t{1};
}

// Runs the steps the database still lacks, in order. Each step commits together with its new
// version number, so a failure at step 9 leaves a usable version 8, and the next open resumes from
// there.
Status Migrate(SqliteConnection& db) {
  const std::size_t current = BRISK_TRY(SchemaVersionOf(db));
  // Refuses a schema this build does not know rather than working on it. A negative user_version
  // becomes a huge unsigned number in the cast and is refused here too.
  if (current > kMigrations.size()) {
    return Error{"the database was written by a newer server (schema version " + std::to_string(current) + ")"};
  }
  // The version doubles as the index of the next step: at version 13 the loop starts with
  // kMigrations[13], which adds push_outbox.competition_id, and then records 14. Steps may
  // therefore only be appended; inserting or reordering one would make existing databases skip it
  // or run another twice.
  for (std::size_t step = current; step < kMigrations.size(); ++step) {
    SqliteTransaction transaction(db);
    if (auto s = transaction.Begin(); !s) return s;
    if (auto s = db.Execute(kMigrations[step]); !s) return s;
    const std::string setVersion = "PRAGMA user_version = " + std::to_string(step + 1);
    if (auto s = db.Execute(setVersion.c_str()); !s) return s;
    if (auto s = transaction.Commit(); !s) return s;
  }
  return Done{};
}

// The copy's statements for each table, made once: the connection keeps its prepared statements by
// the address of their text.
struct CopyStatements {
  // Lists the columns in Table::columns order, the same order the insert uses, so value i of a row
  // read from one store lands in column i of the other.
  std::string select;
  std::string insert;
};

// `table` must be a reference to an element of StoreTables() itself, not a copy: its place in the
// list is worked out from its address.
const CopyStatements& CopyStatementsFor(const Table& table) {
  // Built on the first call, which C++ makes safe between threads, and unchanged after that. No
  // pointer to the text is handed out until the vector has stopped growing, so the addresses stay
  // valid for the life of the process.
  static const std::vector<CopyStatements> statements = [] {
    std::vector<CopyStatements> made;
    for (const auto& t : StoreTables()) {
      std::string params;
      // Numbers the parameters from 1: three columns give "?1, ?2, ?3".
      for (std::size_t i = 1; i <= t.columns.size(); ++i) params += (i > 1 ? ", ?" : "?") + std::to_string(i);
      // The first column is taken as the key to sort by. Where the schema has already made a row,
      // as the first step does in catalogue_state, a plain INSERT would collide with its key, so
      // tables marked schemaMadeRow replace instead.
      made.push_back({"SELECT " + ColumnList(t) + " FROM " + t.name + " ORDER BY " + t.columns.front().name,
                      (t.schemaMadeRow ? "INSERT OR REPLACE INTO " : "INSERT INTO ") + t.name + "(" + ColumnList(t) +
                          ") VALUES (" + params + ")"});
    }
    return made;
  }();
  const auto index = static_cast<std::size_t>(&table - StoreTables().data());
  // Catches a Table from elsewhere in debug builds only; with NDEBUG the index is used unchecked.
  assert(index < statements.size());
  return statements[index];
}

// Opens no transaction of its own. The caller must already hold one, or each table would be read
// as of a different moment.
Status ReadAllRowsOn(SqliteConnection& db, const RowVisitor& visit) {
  for (const auto& table : StoreTables()) {
    auto query = db.Query(CopyStatementsFor(table).select.c_str());
    for (;;) {
      auto row = BRISK_TRY(query.Step());
      if (!row) break;
      RowValues values;
      for (int column = 0; column < static_cast<int>(table.columns.size()); ++column) {
        // Every value travels as a string whatever its column kind, and SQL NULL as nullopt, so
        // that NULL and an empty text stay distinct. InsertRow turns the strings back by column
        // kind.
        values.push_back(query.IsNull(column) ? std::nullopt : std::optional<std::string>(query.Text(column)));
      }
      // The visitor's error ends the whole read and is passed on unchanged.
      if (auto visited = visit(table, values); !visited) return visited;
    }
  }
  return Done{};
}

// Binds one row as ReadAllRowsOn hands it out, converting each string to its column's kind so that
// the copy stores the same types as the source.
Status InsertRow(SqliteConnection& db, const Table& table, const RowValues& row) {
  // SQLite treats an unbound parameter as NULL, so a short row has to be stopped here instead of
  // being stored with gaps.
  if (row.size() != table.columns.size()) return Error{"a row of " + table.name + " has the wrong number of values"};
  auto insert = db.Query(CopyStatementsFor(table).insert.c_str());
  for (std::size_t i = 0; i < row.size(); ++i) {
    // SQLite counts parameters from 1, the row from 0.
    const int index = static_cast<int>(i) + 1;
    const auto& value = row[i];
    if (!value) {
      insert.BindNull(index);
      continue;
    }
    switch (table.columns[i].kind) {
      case ColumnKind::Integer: {
        char* end = nullptr;
        // strtoll sets errno on overflow but does not clear it on success, so an older error would
        // otherwise be taken for this one's.
        errno = 0;
        const long long number = std::strtoll(value->c_str(), &end, 10);
        // Three separate failures: "" would parse as 0 with nothing left over, "12x" stops at the
        // x, and 9223372036854775808 is one past the largest 64-bit value and sets ERANGE.
        if (value->empty() || *end != '\0' || errno != 0) {
          return Error{table.name + "." + table.columns[i].name + " holds \"" + *value + "\", not a whole number"};
        }
        insert.Bind(index, static_cast<std::int64_t>(number));
        break;
      }
      case ColumnKind::Text: insert.Bind(index, *value); break;
      // A blob never equals a text in SQLite, even with the same bytes, so a token hash bound as
      // text would not be found by a look-up with a blob.
      case ColumnKind::Bytes: insert.BindBlob(index, *value); break;
    }
  }
  return insert.Run();
}

}  // namespace

// Holds this process's write lock, a connection and its transaction for as long as the fill lasts.
class SqliteStore::Fill final : public StoreFill {
 public:
  // Only takes over the lock and the lease. Begin() is separate because it can fail and a
  // constructor has no Status to return.
  Fill(std::unique_lock<std::mutex> writing, Lease db) : writing_(std::move(writing)), db_(std::move(db)) {}
  Status Begin() { return transaction_.Begin(); }
  Status Insert(const Table& table, const RowValues& row) override { return InsertRow(*db_, table, row); }
  Status ReadAllRows(const RowVisitor& visit) override { return ReadAllRowsOn(*db_, visit); }
  Status Commit() override { return transaction_.Commit(); }

 private:
  // The order of these three members matters. Each is built after what it depends on, and they are
  // destroyed in reverse: first the transaction, while its connection is still leased, then the
  // lease, and the write lock last.
  std::unique_lock<std::mutex> writing_;
  Lease db_;
  SqliteTransaction transaction_{*db_};
};

SqliteStore::SqliteStore(std::filesystem::path file, std::chrono::milliseconds busyTimeout)
    : file_(std::move(file)), busyTimeout_(busyTimeout) {}

// Listener and sender find each other by the database path alone, so both must be given the same
// file_.
Result<std::unique_ptr<PushEventSignal>> SqliteStore::ListenForPushEvents() {
  return detail::ListenOnWakeSocket(file_);
}

void SqliteStore::PushEventsCommitted() { detail::SendWakeUp(file_); }
// Defined here because the header only forward-declares the connection and group commit types,
// which unique_ptr must see whole to delete. groupCommit_ is the last member declared and so is
// destroyed first, while writeMutex_ still exists.
SqliteStore::~SqliteStore() = default;

int SqliteStore::SchemaVersion() { return static_cast<int>(kMigrations.size()); }

Result<std::unique_ptr<SqliteStore>> SqliteStore::Open(const std::filesystem::path& file,
                                                       std::chrono::milliseconds busyTimeout) {
  // The constructor is private, out of make_unique's reach.
  std::unique_ptr<SqliteStore> store(new SqliteStore(file, busyTimeout));
  // Migration finishes before any other connection of this store is opened, so none of them meets
  // an older schema.
  auto connection = BRISK_TRY(SqliteConnection::Open(file, busyTimeout));
  if (auto status = Migrate(*connection); !status) {
    return Error{"cannot bring the database " + file.string() + " up to date: " + status.ErrorText()};
  }
  // The migrated connection is not wasted: it becomes the pool's first idle one.
  store->Release(std::move(connection));
  // The group commit keeps this connection for itself; it never enters the pool. It shares
  // writeMutex_ with BeginFill, which keeps rule writes and a fill apart.
  auto writer = BRISK_TRY(SqliteConnection::Open(file, busyTimeout));
  store->groupCommit_ =
      std::make_unique<detail::SqliteGroupCommit>(std::move(writer), store->writeMutex_, store->metrics_);
  return store;
}

// Takes the most recently returned connection, or opens a new one when none is idle. There is no
// upper limit and no waiting, so the pool grows to the largest number of connections ever leased
// at once.
Result<SqliteStore::Lease> SqliteStore::Acquire() {
  {
    // The lock covers only the idle list. Its scope closes before a new connection is opened, so a
    // slow open does not hold up other threads.
    std::lock_guard lock(poolMutex_);
    if (!idle_.empty()) {
      auto connection = std::move(idle_.back());
      idle_.pop_back();
      return Lease(this, std::move(connection));
    }
  }
  auto connection = BRISK_TRY(SqliteConnection::Open(file_, busyTimeout_));
  return Lease(this, std::move(connection));
}

void SqliteStore::Release(std::unique_ptr<SqliteConnection> connection) {
  std::lock_guard lock(poolMutex_);
  idle_.push_back(std::move(connection));
}

// Every write runs in the group commit: one that refuses only before changing needs no
// savepoint of its own.
Status SqliteStore::Write(rules::Refuses refuses, const RuleWrite& write) {
  // Translates the rules' enum into the group commit's own. AfterChanging must survive the
  // translation, since a rule that refuses after changing rows needs those changes undone without
  // losing the rest of its group.
  const auto grouped = refuses == rules::Refuses::AfterChanging ? Refuses::AfterChanging : Refuses::BeforeChanging;
  // The lambda borrows `write` by reference, so it must not be kept beyond this call.
  return groupCommit_->Run(grouped, [&write](SqliteConnection& db) { return write(db); });
}

// Takes no write lock and opens no transaction: in WAL mode readers carry on beside the writer.
Status SqliteStore::Read(const RuleRead& read) {
  auto db = BRISK_TRY(Acquire());
  return read(*db);
}

Status SqliteStore::ReadAllRows(const RowVisitor& visit) {
  auto db = BRISK_TRY(Acquire());
  // One read transaction: every table as of one moment, while servers go on writing.
  if (auto s = db->Execute("BEGIN"); !s) return s;
  // The result is held back instead of returned at once, because the transaction has to end on
  // failure too; otherwise the connection would go back to the pool with its old snapshot still
  // open. Nothing was written, so ROLLBACK discards nothing.
  auto read = ReadAllRowsOn(*db, visit);
  (void)db->Execute("ROLLBACK");
  return read;
}

Result<std::unique_ptr<StoreFill>> SqliteStore::BeginFill() {
  // Locked before a connection is taken and then moved into the fill, so writers queueing on
  // writeMutex_ wait until the fill is destroyed, not merely committed. Whether the database is
  // empty is for the caller to check.
  std::unique_lock writing(writeMutex_);
  auto db = BRISK_TRY(Acquire());
  auto fill = std::make_unique<Fill>(std::move(writing), std::move(db));
  // If this fails, the fill goes out of scope and gives back both the connection and the lock.
  BRISK_TRY(fill->Begin());
  return std::unique_ptr<StoreFill>(std::move(fill));
}

}  // namespace brisk::server
