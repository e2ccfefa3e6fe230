#include "server/store/SqliteStore.h"

#include <array>
#include <cassert>
#include <cerrno>
#include <cstdlib>
#include <utility>

#include "server/store/detail/SqliteConnection.h"
#include "server/store/detail/SqliteGroupCommit.h"
#include "server/store/detail/StoreRows.h"

namespace brisk::server {

using detail::SqliteBlob;
using detail::SqliteConnection;
using detail::ReadCompetition;
using detail::ReadLedgerEntry;
using detail::ReadPlayer;
using detail::SqliteQuery;
using detail::SqliteTransaction;
using Refuses = detail::SqliteGroupCommit::Refuses;

namespace {

// Each step moves the schema one version on; a database is brought forward one step at a time,
// each in its own transaction, and user_version records where it stands.
constexpr std::array<const char*, 6> kMigrations = {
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
};


Status AppendToLedger(SqliteConnection& db, PlayerId id, std::int64_t oldTickets, std::int64_t oldCoins,
                      std::int64_t tickets, std::int64_t coins, std::int64_t at, const std::string& script) {
  return db.Run(
      "INSERT INTO wallet_ledger(player_id, old_tickets, old_coins, new_tickets, new_coins, changed_at, script) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
      id, oldTickets, oldCoins, tickets, coins, at, script);
}

// Tells players that the catalogue changed since they last took it.
Status MoveCatalogueOn(SqliteConnection& db) { return db.Run("UPDATE catalogue_state SET version = version + 1"); }

bool IsConstraintError(const std::string& text) {
  return text.find("UNIQUE constraint failed") != std::string::npos;
}

// The schema version `db` stands at. Version 2 once meant the push outbox alone, before the
// failed-password tables took that number; such a database has version 1's tables and the
// outbox, so it is brought forward from 1 (the outbox's step keeps the one it has).
Result<std::size_t> SchemaVersionOf(SqliteConnection& db) {
  auto version = db.OneRow("PRAGMA user_version", detail::FirstInt<SqlRow>);
  if (!version) return Error{version.ErrorText()};
  const auto recorded = static_cast<std::size_t>(version->value_or(0));
  if (recorded != 2) return recorded;
  auto limiterTables = db.OneRow("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'password_failures'",
                                 detail::FirstInt<SqlRow>);
  if (!limiterTables) return Error{limiterTables.ErrorText()};
  return limiterTables->value_or(0) > 0 ? recorded : std::size_t{1};
}

Status Migrate(SqliteConnection& db) {
  auto version = SchemaVersionOf(db);
  if (!version) return Error{version.ErrorText()};
  const std::size_t current = *version;
  if (current > kMigrations.size()) {
    return Error{"the database was written by a newer server (schema version " + std::to_string(current) + ")"};
  }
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
  std::string select;
  std::string insert;
};

const CopyStatements& CopyStatementsFor(const Table& table) {
  static const std::vector<CopyStatements> statements = [] {
    std::vector<CopyStatements> made;
    for (const auto& t : StoreTables()) {
      std::string params;
      for (std::size_t i = 1; i <= t.columns.size(); ++i) params += (i > 1 ? ", ?" : "?") + std::to_string(i);
      made.push_back({"SELECT " + ColumnList(t) + " FROM " + t.name + " ORDER BY " + t.columns.front().name,
                      (t.schemaMadeRow ? "INSERT OR REPLACE INTO " : "INSERT INTO ") + t.name + "(" + ColumnList(t) +
                          ") VALUES (" + params + ")"});
    }
    return made;
  }();
  const auto index = static_cast<std::size_t>(&table - StoreTables().data());
  assert(index < statements.size());
  return statements[index];
}

Status ReadAllRowsOn(SqliteConnection& db, const RowVisitor& visit) {
  for (const auto& table : StoreTables()) {
    auto query = db.Query(CopyStatementsFor(table).select.c_str());
    for (;;) {
      auto row = query.Step();
      if (!row) return Error{row.ErrorText()};
      if (!*row) break;
      RowValues values;
      for (int column = 0; column < static_cast<int>(table.columns.size()); ++column) {
        values.push_back(query.IsNull(column) ? std::nullopt : std::optional<std::string>(query.Text(column)));
      }
      if (auto visited = visit(table, values); !visited) return visited;
    }
  }
  return Done{};
}

Status InsertRow(SqliteConnection& db, const Table& table, const RowValues& row) {
  if (row.size() != table.columns.size()) return Error{"a row of " + table.name + " has the wrong number of values"};
  auto insert = db.Query(CopyStatementsFor(table).insert.c_str());
  for (std::size_t i = 0; i < row.size(); ++i) {
    const int index = static_cast<int>(i) + 1;
    const auto& value = row[i];
    if (!value) {
      insert.BindNull(index);
      continue;
    }
    switch (table.columns[i].kind) {
      case ColumnKind::Integer: {
        char* end = nullptr;
        errno = 0;
        const long long number = std::strtoll(value->c_str(), &end, 10);
        if (value->empty() || *end != '\0' || errno != 0) {
          return Error{table.name + "." + table.columns[i].name + " holds \"" + *value + "\", not a whole number"};
        }
        insert.Bind(index, static_cast<std::int64_t>(number));
        break;
      }
      case ColumnKind::Text: insert.Bind(index, *value); break;
      case ColumnKind::Bytes: insert.BindBlob(index, *value); break;
    }
  }
  return insert.Run();
}

}  // namespace

// Holds this process's write lock, a connection and its transaction for as long as the fill lasts.
class SqliteStore::Fill final : public StoreFill {
 public:
  Fill(std::unique_lock<std::mutex> writing, Lease db) : writing_(std::move(writing)), db_(std::move(db)) {}
  Status Begin() { return transaction_.Begin(); }
  Status Insert(const Table& table, const RowValues& row) override { return InsertRow(*db_, table, row); }
  Status ReadAllRows(const RowVisitor& visit) override { return ReadAllRowsOn(*db_, visit); }
  Status Commit() override { return transaction_.Commit(); }

 private:
  std::unique_lock<std::mutex> writing_;
  Lease db_;
  SqliteTransaction transaction_{*db_};
};

SqliteStore::SqliteStore(std::filesystem::path file) : file_(std::move(file)) {}
SqliteStore::~SqliteStore() = default;

int SqliteStore::SchemaVersion() { return static_cast<int>(kMigrations.size()); }

Result<std::unique_ptr<SqliteStore>> SqliteStore::Open(const std::filesystem::path& file) {
  std::unique_ptr<SqliteStore> store(new SqliteStore(file));
  auto connection = SqliteConnection::Open(file);
  if (!connection) return Error{connection.ErrorText()};
  if (auto status = Migrate(**connection); !status) {
    return Error{"cannot bring the database " + file.string() + " up to date: " + status.ErrorText()};
  }
  store->Release(std::move(*connection));
  auto writer = SqliteConnection::Open(file);
  if (!writer) return Error{writer.ErrorText()};
  store->groupCommit_ = std::make_unique<detail::SqliteGroupCommit>(std::move(*writer), store->writeMutex_);
  return store;
}

Result<SqliteStore::Lease> SqliteStore::Acquire() {
  {
    std::lock_guard lock(poolMutex_);
    if (!idle_.empty()) {
      auto connection = std::move(idle_.back());
      idle_.pop_back();
      return Lease(this, std::move(connection));
    }
  }
  auto connection = SqliteConnection::Open(file_);
  if (!connection) return Error{connection.ErrorText()};
  return Lease(this, std::move(*connection));
}

void SqliteStore::Release(std::unique_ptr<SqliteConnection> connection) {
  std::lock_guard lock(poolMutex_);
  idle_.push_back(std::move(connection));
}

// Every write runs in the group commit: one that refuses only before changing needs no
// savepoint of its own.
Status SqliteStore::Write(rules::Refuses refuses, const RuleWrite& write) {
  const auto grouped = refuses == rules::Refuses::AfterChanging ? Refuses::AfterChanging : Refuses::BeforeChanging;
  return groupCommit_->Run(grouped, [&write](SqliteConnection& db) { return write(db); });
}

Status SqliteStore::Read(const RuleRead& read) {
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  return read(**db);
}

Result<CreatedPlayer> SqliteStore::CreatePlayer(const NewPlayer& player, std::int64_t at, const std::string& script) {
  std::lock_guard writing(writeMutex_);
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  SqliteTransaction transaction(**db);
  if (auto s = transaction.Begin(); !s) return Error{s.ErrorText()};

  auto insert = (*db)->Query(
      "INSERT INTO players(name, surname, email, email_key, cell, referral_code, external_id, "
      "password_verifier, handle, tickets, coins, created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)");
  insert.Bind(1, player.name).Bind(2, player.surname).Bind(3, player.email).Bind(4, player.emailKey);
  insert.Bind(5, player.cell).Bind(6, player.referralCode);
  if (player.externalId.empty()) {
    insert.BindNull(7);
  } else {
    insert.Bind(7, player.externalId);
  }
  insert.Bind(8, player.passwordVerifier).Bind(9, player.handle).Bind(10, player.tickets).Bind(11, player.coins);
  insert.Bind(12, at);
  if (auto s = insert.Run(); !s) {
    if (IsConstraintError(s.ErrorText())) {
      const bool email = s.ErrorText().find("email_key") != std::string::npos;
      return CreatedPlayer{email ? CreatePlayerOutcome::EmailTaken : CreatePlayerOutcome::ExternalIdTaken, 0};
    }
    return Error{s.ErrorText()};
  }
  const PlayerId id = (*db)->LastInsertId();
  if (auto s = AppendToLedger(**db, id, 0, 0, player.tickets, player.coins, at, script); !s) return Error{s.ErrorText()};
  if (auto s = transaction.Commit(); !s) return Error{s.ErrorText()};
  return CreatedPlayer{CreatePlayerOutcome::Created, id};
}

Result<std::optional<Player>> SqliteStore::FindPlayer(PlayerId id) {
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  return (*db)->OneRow(BRISK_PLAYER_SELECT "WHERE id = ?1", ReadPlayer<SqlRow>, id);
}

Result<std::optional<Player>> SqliteStore::FindPlayerByEmailKey(const std::string& emailKey) {
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  return (*db)->OneRow(BRISK_PLAYER_SELECT "WHERE email_key = ?1", ReadPlayer<SqlRow>, emailKey);
}

Result<std::optional<Player>> SqliteStore::FindPlayerByExternalId(const std::string& externalId) {
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  return (*db)->OneRow(BRISK_PLAYER_SELECT "WHERE external_id = ?1", ReadPlayer<SqlRow>, externalId);
}

Result<std::optional<std::string>> SqliteStore::PasswordVerifier(PlayerId id) {
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  return (*db)->OneRow("SELECT password_verifier FROM players WHERE id = ?1", detail::FirstText<SqlRow>, id);
}

Status SqliteStore::SetPasswordVerifier(PlayerId id, const std::string& verifier) {
  std::lock_guard writing(writeMutex_);
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  return (*db)->Run("UPDATE players SET password_verifier = ?1 WHERE id = ?2", verifier, id);
}

Result<std::vector<Player>> SqliteStore::ListPlayers() {
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  return (*db)->AllRows(BRISK_PLAYER_SELECT "ORDER BY id", ReadPlayer<SqlRow>);
}

Result<PasswordCheckState> SqliteStore::PasswordChecks(PlayerId player, const std::string& address,
                                                       std::int64_t since) {
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  auto state = (*db)->OneRow(
      "SELECT (SELECT count(*) FROM password_failures WHERE player_id = ?1 AND address = ?2 AND failed_at > ?3), "
      "(SELECT count(*) FROM password_failures f LEFT JOIN password_check_addresses a "
      "   ON a.player_id = f.player_id AND a.address = f.address "
      "   WHERE f.player_id = ?1 AND f.failed_at > ?3 AND a.succeeded_at IS NULL), "
      "coalesce((SELECT next_check_at FROM password_check_addresses WHERE player_id = ?1 AND address = ?2), 0), "
      "(SELECT succeeded_at IS NOT NULL FROM password_check_addresses WHERE player_id = ?1 AND address = ?2)",
      [](const SqlRow& q) { return PasswordCheckState{q.Int(0), q.Int(1), q.Int(2), q.Int(3) == 1}; }, player,
      address, since);
  if (!state) return Error{state.ErrorText()};
  return state->value_or(PasswordCheckState{});
}

Result<bool> SqliteStore::ClaimPasswordCheck(PlayerId player, const std::string& address, std::int64_t expected,
                                             std::int64_t nextCheckAt) {
  std::lock_guard writing(writeMutex_);
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  // An address without a row stands at 0, where PasswordChecks reports it; the row is made then.
  if (auto s = (*db)->Run(
          "INSERT INTO password_check_addresses(player_id, address, next_check_at) VALUES (?1, ?2, ?4) "
          "ON CONFLICT(player_id, address) DO UPDATE SET next_check_at = ?4 WHERE next_check_at = ?3",
          player, address, expected, nextCheckAt);
      !s) {
    return Error{s.ErrorText()};
  }
  return (*db)->Changes() == 1;
}

Status SqliteStore::RecordPasswordFailure(PlayerId player, const std::string& address, std::int64_t at,
                                          std::int64_t forgetBefore) {
  std::lock_guard writing(writeMutex_);
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  SqliteTransaction transaction(**db);
  if (auto s = transaction.Begin(); !s) return s;
  if (auto s = (*db)->Run("INSERT INTO password_failures(player_id, address, failed_at) VALUES (?1, ?2, ?3)", player,
                          address, at);
      !s) {
    return s;
  }
  if (auto s = (*db)->Run("DELETE FROM password_failures WHERE player_id = ?1 AND failed_at <= ?2", player, forgetBefore);
      !s) {
    return s;
  }
  // An address that never succeeded and whose delay ran out before the window holds nothing.
  if (auto s = (*db)->Run("DELETE FROM password_check_addresses "
                          "WHERE player_id = ?1 AND succeeded_at IS NULL AND next_check_at <= ?2",
                          player, forgetBefore);
      !s) {
    return s;
  }
  return transaction.Commit();
}

Status SqliteStore::RecordPasswordSuccess(PlayerId player, const std::string& address, std::int64_t at) {
  std::lock_guard writing(writeMutex_);
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  SqliteTransaction transaction(**db);
  if (auto s = transaction.Begin(); !s) return s;
  if (auto s = (*db)->Run("DELETE FROM password_failures WHERE player_id = ?1 AND address = ?2", player, address); !s) {
    return s;
  }
  if (auto s = (*db)->Run("INSERT INTO password_check_addresses(player_id, address, next_check_at, succeeded_at) "
                          "VALUES (?1, ?2, 0, ?3) "
                          "ON CONFLICT(player_id, address) DO UPDATE SET next_check_at = 0, succeeded_at = ?3",
                          player, address, at);
      !s) {
    return s;
  }
  return transaction.Commit();
}

Status SqliteStore::AddSession(const std::string& tokenHash, PlayerId player, std::int64_t at) {
  std::lock_guard writing(writeMutex_);
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  return (*db)->Run("INSERT INTO sessions(token_hash, player_id, created_at, last_used_at) VALUES (?1, ?2, ?3, ?3)",
                    SqliteBlob{tokenHash}, player, at);
}

Result<std::optional<SessionRecord>> SqliteStore::FindSession(const std::string& tokenHash) {
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  return (*db)->OneRow(
      "SELECT player_id, last_used_at FROM sessions WHERE token_hash = ?1",
      [](const SqlRow& q) { return SessionRecord{q.Int(0), q.Int(1)}; }, SqliteBlob{tokenHash});
}

Result<std::optional<SessionWithPlayer>> SqliteStore::FindSessionWithPlayer(const std::string& tokenHash) {
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  return (*db)->OneRow(BRISK_SESSION_WITH_PLAYER_SELECT "WHERE s.token_hash = ?1",
                       detail::ReadSessionWithPlayer<SqlRow>, SqliteBlob{tokenHash});
}

Status SqliteStore::TouchSession(const std::string& tokenHash, std::int64_t at) {
  std::lock_guard writing(writeMutex_);
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  return (*db)->Run("UPDATE sessions SET last_used_at = ?2 WHERE token_hash = ?1 AND last_used_at < ?2",
                    SqliteBlob{tokenHash}, at);
}

Result<bool> SqliteStore::EndSession(const std::string& tokenHash) {
  std::lock_guard writing(writeMutex_);
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  if (auto s = (*db)->Run("DELETE FROM sessions WHERE token_hash = ?1", SqliteBlob{tokenHash}); !s) {
    return Error{s.ErrorText()};
  }
  return (*db)->Changes() > 0;
}

Status SqliteStore::EndOtherSessions(PlayerId player, const std::string& keptTokenHash) {
  std::lock_guard writing(writeMutex_);
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  return (*db)->Run("DELETE FROM sessions WHERE player_id = ?1 AND token_hash <> ?2", player,
                    SqliteBlob{keptTokenHash});
}

Result<std::vector<LedgerEntry>> SqliteStore::Ledger(PlayerId id) {
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  return (*db)->AllRows(BRISK_LEDGER_SELECT "WHERE player_id = ?1 ORDER BY id", ReadLedgerEntry<SqlRow>, id);
}

Result<CompetitionId> SqliteStore::AddCompetition(const NewCompetition& c, std::int64_t at) {
  std::lock_guard writing(writeMutex_);
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  SqliteTransaction transaction(**db);
  if (auto s = transaction.Begin(); !s) return Error{s.ErrorText()};
  if (auto s = (*db)->Run(
          "INSERT INTO competitions(name, end_date, ticket_amount, description, question, answer, rules, picture, "
          "created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
          c.name, c.endDate, c.ticketAmount, c.description, c.question, c.answer, c.rules, c.picture, at);
      !s) {
    return Error{s.ErrorText()};
  }
  const CompetitionId id = (*db)->LastInsertId();
  if (auto s = MoveCatalogueOn(**db); !s) return Error{s.ErrorText()};
  if (auto s = transaction.Commit(); !s) return Error{s.ErrorText()};
  return id;
}

Result<bool> SqliteStore::SetPicture(CompetitionId id, const std::string& picture) {
  std::lock_guard writing(writeMutex_);
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  SqliteTransaction transaction(**db);
  if (auto s = transaction.Begin(); !s) return Error{s.ErrorText()};
  if (auto s = (*db)->Run("UPDATE competitions SET picture = ?1 WHERE id = ?2", picture, id); !s) {
    return Error{s.ErrorText()};
  }
  if ((*db)->Changes() == 0) return false;
  if (auto s = MoveCatalogueOn(**db); !s) return Error{s.ErrorText()};
  if (auto s = transaction.Commit(); !s) return Error{s.ErrorText()};
  return true;
}

Result<std::vector<Competition>> SqliteStore::CatalogueCompetitions(const std::string& nowLocal) {
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  // End dates are fixed-width, zero-padded local times, so text order is time order.
  return (*db)->AllRows(
      BRISK_COMPETITION_SELECT "WHERE c.end_date > ?1 OR c.winner_entry_id IS NOT NULL ORDER BY c.id",
      ReadCompetition<SqlRow>, nowLocal);
}

Result<std::vector<Competition>> SqliteStore::ListCompetitions() {
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  return (*db)->AllRows(BRISK_COMPETITION_SELECT "ORDER BY c.id", ReadCompetition<SqlRow>);
}

Result<std::optional<Competition>> SqliteStore::FindCompetition(CompetitionId id) {
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  return (*db)->OneRow(BRISK_COMPETITION_SELECT "WHERE c.id = ?1", ReadCompetition<SqlRow>, id);
}

Result<std::int64_t> SqliteStore::CatalogueVersion() {
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  auto version = (*db)->OneRow("SELECT version FROM catalogue_state", detail::FirstInt<SqlRow>);
  if (!version) return Error{version.ErrorText()};
  return version->value_or(0);
}

Result<bool> SqliteStore::MarkCatalogueTaken(PlayerId id) {
  std::lock_guard writing(writeMutex_);
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  if (auto s = (*db)->Run("UPDATE players SET catalogue_taken = (SELECT version FROM catalogue_state) WHERE id = ?1", id);
      !s) {
    return Error{s.ErrorText()};
  }
  return (*db)->Changes() > 0;
}

Result<DrawResult> SqliteStore::DrawWinner(CompetitionId competition, const std::string& nowLocal,
                                           const UniformPick& pick) {
  std::lock_guard writing(writeMutex_);
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  SqliteTransaction transaction(**db);
  if (auto s = transaction.Begin(); !s) return Error{s.ErrorText()};
  auto read = (*db)->OneRow(BRISK_COMPETITION_SELECT "WHERE c.id = ?1", ReadCompetition<SqlRow>, competition);
  if (!read) return Error{read.ErrorText()};
  if (auto refused = detail::DrawRefusal(*read, nowLocal)) return *refused;
  const Competition& found = **read;
  if (found.entryCount > std::int64_t{UINT32_MAX}) return Error{"too many entries to draw from"};

  const auto chosen = pick(static_cast<std::uint32_t>(found.entryCount));
  auto drawn = (*db)->OneRow(
      "SELECT e.id, p.handle FROM entries e JOIN players p ON p.id = e.player_id "
      "WHERE e.competition_id = ?1 ORDER BY e.id LIMIT 1 OFFSET ?2",
      [](const SqlRow& q) { return std::pair(q.Int(0), q.Text(1)); }, competition,
      static_cast<std::int64_t>(chosen));
  if (!drawn) return Error{drawn.ErrorText()};
  if (!*drawn) return Error{"the drawn entry is missing"};
  const auto& [entryId, handle] = **drawn;
  if (auto s = (*db)->Run("UPDATE competitions SET winner_entry_id = ?1 WHERE id = ?2 AND winner_entry_id IS NULL",
                          entryId, competition);
      !s) {
    return Error{s.ErrorText()};
  }
  if (auto s = MoveCatalogueOn(**db); !s) return Error{s.ErrorText()};
  if (auto s = transaction.Commit(); !s) return Error{s.ErrorText()};
  return DrawResult{DrawOutcome::Drawn, handle, found.entryCount};
}

Result<AdCreativeId> SqliteStore::AddAdCreative(const NewAdCreative& c, std::int64_t at) {
  std::lock_guard writing(writeMutex_);
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  if (auto s = (*db)->Run("INSERT INTO ad_creatives(placement, name, file, seconds, link, active, created_at, watch_seconds) "
                          "VALUES (?1, ?2, ?3, ?4, ?5, 1, ?6, ?7)",
                          c.placement, c.name, c.file, c.seconds, c.link, at, c.watchSeconds);
      !s) {
    return Error{s.ErrorText()};
  }
  return (*db)->LastInsertId();
}

Result<std::vector<AdCreative>> SqliteStore::ListAdCreatives(const std::optional<std::string>& activePlacement) {
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  const auto read = [](const SqlRow& q) {
    return AdCreative{q.Int(0), q.Text(1), q.Text(2), q.Text(3), q.Int(4), q.Text(5), q.Int(6) != 0};
  };
#define BRISK_AD_COLUMNS "SELECT id, placement, name, file, seconds, link, active FROM ad_creatives "
  if (!activePlacement) return (*db)->AllRows(BRISK_AD_COLUMNS "ORDER BY id", read);
  return (*db)->AllRows(BRISK_AD_COLUMNS "WHERE placement = ?1 AND active = 1 ORDER BY id", read, *activePlacement);
#undef BRISK_AD_COLUMNS
}

Result<bool> SqliteStore::SetAdActive(AdCreativeId id, bool active) {
  std::lock_guard writing(writeMutex_);
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  if (auto s = (*db)->Run("UPDATE ad_creatives SET active = ?1 WHERE id = ?2", std::int64_t{active ? 1 : 0}, id); !s) {
    return Error{s.ErrorText()};
  }
  return (*db)->Changes() > 0;
}

Result<bool> SqliteStore::RecordAdView(AdCreativeId creative, PlayerId player, const std::string& result,
                                       std::int64_t at) {
  std::lock_guard writing(writeMutex_);
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  if (auto s = (*db)->Run("INSERT INTO ad_views(creative_id, player_id, result, viewed_at) "
                          "SELECT id, ?2, ?3, ?4 FROM ad_creatives WHERE id = ?1",
                          creative, player, result, at);
      !s) {
    return Error{s.ErrorText()};
  }
  return (*db)->Changes() > 0;
}

Result<std::vector<AdViewCount>> SqliteStore::AdViewCounts() {
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  return (*db)->AllRows(
      "SELECT creative_id, result, count(*) FROM ad_views GROUP BY creative_id, result ORDER BY creative_id, result",
      [](const SqlRow& q) { return AdViewCount{q.Int(0), q.Text(1), q.Int(2)}; });
}

Result<bool> SqliteStore::AddComingSoon(const std::string& name, std::int64_t voteTotal) {
  std::lock_guard writing(writeMutex_);
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  if (auto s = (*db)->Run("INSERT INTO coming_soon(name, vote_total) VALUES (?1, ?2)", name, voteTotal); !s) {
    if (IsConstraintError(s.ErrorText())) return false;
    return Error{s.ErrorText()};
  }
  return true;
}

Result<std::vector<ComingSoon>> SqliteStore::ListComingSoon() {
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  return (*db)->AllRows("SELECT name, vote_total FROM coming_soon ORDER BY id",
                        [](const SqlRow& q) { return ComingSoon{q.Text(0), q.Int(1)}; });
}

Result<std::optional<std::int64_t>> SqliteStore::VoteTotal(const std::string& name) {
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  return (*db)->OneRow("SELECT vote_total FROM coming_soon WHERE name = ?1", detail::FirstInt<SqlRow>, name);
}

Result<std::int64_t> SqliteStore::AddPushMessage(std::optional<PlayerId> player, const std::string& title,
                                                 const std::string& body, std::int64_t at) {
  std::lock_guard writing(writeMutex_);
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  auto query = (*db)->Query("INSERT INTO push_outbox(player_id, title, body, created_at) VALUES (?1, ?2, ?3, ?4)");
  if (player) {
    query.Bind(1, *player);
  } else {
    query.BindNull(1);
  }
  query.Bind(2, title).Bind(3, body).Bind(4, at);
  if (auto s = query.Run(); !s) return Error{s.ErrorText()};
  return (*db)->LastInsertId();
}

Result<std::vector<PushMessage>> SqliteStore::PushMessagesAfter(std::int64_t afterId, int limit) {
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  return (*db)->AllRows(
      "SELECT id, player_id, title, body, created_at FROM push_outbox WHERE id > ?1 ORDER BY id LIMIT ?2",
      [](const SqlRow& q) {
        return PushMessage{q.Int(0), q.IsNull(1) ? std::nullopt : std::optional<PlayerId>(q.Int(1)), q.Text(2),
                           q.Text(3), q.Int(4)};
      },
      afterId, static_cast<std::int64_t>(limit));
}

Result<std::int64_t> SqliteStore::LatestPushMessageId() {
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  auto latest = (*db)->OneRow("SELECT coalesce(max(id), 0) FROM push_outbox", detail::FirstInt<SqlRow>);
  if (!latest) return Error{latest.ErrorText()};
  return latest->value_or(0);
}

Result<bool> SqliteStore::IsEmpty() {
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  auto count = (*db)->OneRow(
      "SELECT (SELECT count(*) FROM players) + (SELECT count(*) FROM competitions) + "
      "(SELECT count(*) FROM coming_soon)",
      detail::FirstInt<SqlRow>);
  if (!count) return Error{count.ErrorText()};
  return count->value_or(0) == 0;
}

Status SqliteStore::ReadAllRows(const RowVisitor& visit) {
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  // One read transaction: every table as of one moment, while servers go on writing.
  if (auto s = (*db)->Execute("BEGIN"); !s) return s;
  auto read = ReadAllRowsOn(**db, visit);
  (void)(*db)->Execute("ROLLBACK");
  return read;
}

Result<std::unique_ptr<StoreFill>> SqliteStore::BeginFill() {
  std::unique_lock writing(writeMutex_);
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  auto fill = std::make_unique<Fill>(std::move(writing), std::move(*db));
  if (auto s = fill->Begin(); !s) return Error{s.ErrorText()};
  return std::unique_ptr<StoreFill>(std::move(fill));
}

}  // namespace brisk::server
