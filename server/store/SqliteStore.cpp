#include "server/store/SqliteStore.h"

#include <array>
#include <utility>

#include "server/store/detail/SqliteConnection.h"

namespace brisk::server {

using detail::SqliteBlob;
using detail::SqliteConnection;
using detail::SqliteQuery;
using detail::SqliteTransaction;

namespace {

// Each step moves the schema one version on; a database is brought forward one step at a time,
// each in its own transaction, and user_version records where it stands.
constexpr std::array<const char*, 3> kMigrations = {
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
  player_id INTEGER NOT NULL REFERENCES players(id),
  address TEXT NOT NULL,
  next_check_at INTEGER NOT NULL,
  succeeded_at INTEGER,
  PRIMARY KEY (player_id, address)) WITHOUT ROWID;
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
};

// The columns ReadPlayer reads.
#define BRISK_PLAYER_SELECT                                                                            \
  "SELECT id, name, surname, email, handle, coalesce(external_id, ''), tickets, coins, catalogue_taken, " \
  "created_at FROM players "

Player ReadPlayer(const SqliteQuery& q) {
  Player p;
  p.id = q.Int(0);
  p.name = q.Text(1);
  p.surname = q.Text(2);
  p.email = q.Text(3);
  p.handle = q.Text(4);
  p.externalId = q.Text(5);
  p.tickets = q.Int(6);
  p.coins = q.Int(7);
  p.catalogueTaken = q.Int(8);
  p.createdAt = q.Int(9);
  return p;
}

// Competition columns, then the entry count and the winner's handle.
#define BRISK_COMPETITION_SELECT                                                                  \
  "SELECT c.id, c.name, c.end_date, c.ticket_amount, c.description, c.question, c.answer, c.rules, " \
  "c.picture, (SELECT count(*) FROM entries e WHERE e.competition_id = c.id), "                    \
  "(SELECT p.handle FROM entries w JOIN players p ON p.id = w.player_id WHERE w.id = c.winner_entry_id) " \
  "FROM competitions c "

Competition ReadCompetition(const SqliteQuery& q) {
  Competition c;
  c.id = q.Int(0);
  c.name = q.Text(1);
  c.endDate = q.Text(2);
  c.ticketAmount = q.Int(3);
  c.description = q.Text(4);
  c.question = q.Text(5);
  c.answer = q.Text(6);
  c.rules = q.Text(7);
  c.picture = q.Text(8);
  c.entryCount = q.Int(9);
  if (!q.IsNull(10)) c.winnerHandle = q.Text(10);
  return c;
}

std::int64_t FirstInt(const SqliteQuery& q) { return q.Int(0); }
std::string FirstText(const SqliteQuery& q) { return q.Text(0); }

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

Status Migrate(SqliteConnection& db) {
  auto version = db.Query("PRAGMA user_version");
  auto row = version.Step();
  if (!row) return Error{row.ErrorText()};
  const auto current = static_cast<std::size_t>(version.Int(0));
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

}  // namespace

class SqliteStore::Lease {
 public:
  Lease(SqliteStore* store, std::unique_ptr<SqliteConnection> connection)
      : store_(store), connection_(std::move(connection)) {}
  Lease(Lease&& other) noexcept = default;
  Lease& operator=(Lease&&) = delete;
  ~Lease() {
    if (connection_) store_->Release(std::move(connection_));
  }
  SqliteConnection& operator*() { return *connection_; }
  SqliteConnection* operator->() { return connection_.get(); }

 private:
  SqliteStore* store_;
  std::unique_ptr<SqliteConnection> connection_;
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
  return (*db)->OneRow(BRISK_PLAYER_SELECT "WHERE id = ?1", ReadPlayer, id);
}

Result<std::optional<Player>> SqliteStore::FindPlayerByEmailKey(const std::string& emailKey) {
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  return (*db)->OneRow(BRISK_PLAYER_SELECT "WHERE email_key = ?1", ReadPlayer, emailKey);
}

Result<std::optional<Player>> SqliteStore::FindPlayerByExternalId(const std::string& externalId) {
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  return (*db)->OneRow(BRISK_PLAYER_SELECT "WHERE external_id = ?1", ReadPlayer, externalId);
}

Result<std::optional<std::string>> SqliteStore::PasswordVerifier(PlayerId id) {
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  return (*db)->OneRow("SELECT password_verifier FROM players WHERE id = ?1", FirstText, id);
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
  return (*db)->AllRows(BRISK_PLAYER_SELECT "ORDER BY id", ReadPlayer);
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
      [](const SqliteQuery& q) { return PasswordCheckState{q.Int(0), q.Int(1), q.Int(2), q.Int(3) == 1}; }, player,
      address, since);
  if (!state) return Error{state.ErrorText()};
  return state->value_or(PasswordCheckState{});
}

Result<bool> SqliteStore::ClaimPasswordCheck(PlayerId player, const std::string& address, std::int64_t expected,
                                             std::int64_t nextCheckAt) {
  std::lock_guard writing(writeMutex_);
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  // A new address starts at 0, the time PasswordChecks reports for it.
  if (auto s = (*db)->Run(
          "INSERT INTO password_check_addresses(player_id, address, next_check_at) "
          "SELECT ?1, ?2, ?4 WHERE ?3 = 0 "
          "ON CONFLICT(player_id, address) DO UPDATE SET next_check_at = ?4 WHERE next_check_at = ?3",
          player, address, expected, nextCheckAt);
      !s) {
    return Error{s.ErrorText()};
  }
  if ((*db)->Changes() == 1) return true;
  // With an expected time other than 0 only an existing row can be claimed.
  if (auto s = (*db)->Run("UPDATE password_check_addresses SET next_check_at = ?4 "
                          "WHERE player_id = ?1 AND address = ?2 AND next_check_at = ?3",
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
      [](const SqliteQuery& q) { return SessionRecord{q.Int(0), q.Int(1)}; }, SqliteBlob{tokenHash});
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

Result<bool> SqliteStore::SetTotals(PlayerId id, std::int64_t tickets, std::int64_t coins, std::int64_t at,
                                    const std::string& script) {
  std::lock_guard writing(writeMutex_);
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  SqliteTransaction transaction(**db);
  if (auto s = transaction.Begin(); !s) return Error{s.ErrorText()};
  auto old = (*db)->OneRow(
      "SELECT tickets, coins FROM players WHERE id = ?1",
      [](const SqliteQuery& q) { return std::pair(q.Int(0), q.Int(1)); }, id);
  if (!old) return Error{old.ErrorText()};
  if (!*old) return false;
  const auto [oldTickets, oldCoins] = **old;
  if (auto s = (*db)->Run("UPDATE players SET tickets = ?1, coins = ?2 WHERE id = ?3", tickets, coins, id); !s) {
    return Error{s.ErrorText()};
  }
  if (auto s = AppendToLedger(**db, id, oldTickets, oldCoins, tickets, coins, at, script); !s) {
    return Error{s.ErrorText()};
  }
  if (auto s = transaction.Commit(); !s) return Error{s.ErrorText()};
  return true;
}

Result<std::vector<LedgerEntry>> SqliteStore::Ledger(PlayerId id) {
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  return (*db)->AllRows(
      "SELECT id, player_id, old_tickets, old_coins, new_tickets, new_coins, changed_at, script "
      "FROM wallet_ledger WHERE player_id = ?1 ORDER BY id",
      [](const SqliteQuery& q) {
        return LedgerEntry{q.Int(0), q.Int(1), q.Int(2), q.Int(3), q.Int(4), q.Int(5), q.Int(6), q.Text(7)};
      },
      id);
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

Result<std::vector<Competition>> SqliteStore::OpenCompetitions(const std::string& nowLocal) {
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  // End dates are fixed-width, zero-padded local times, so text order is time order.
  return (*db)->AllRows(BRISK_COMPETITION_SELECT "WHERE c.end_date > ?1 ORDER BY c.id", ReadCompetition, nowLocal);
}

Result<std::vector<Competition>> SqliteStore::ListCompetitions() {
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  return (*db)->AllRows(BRISK_COMPETITION_SELECT "ORDER BY c.id", ReadCompetition);
}

Result<std::optional<Competition>> SqliteStore::FindCompetition(CompetitionId id) {
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  return (*db)->OneRow(BRISK_COMPETITION_SELECT "WHERE c.id = ?1", ReadCompetition, id);
}

Result<std::int64_t> SqliteStore::CatalogueVersion() {
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  auto version = (*db)->OneRow("SELECT version FROM catalogue_state", FirstInt);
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

Result<EntryOutcome> SqliteStore::AddEntry(CompetitionId competition, PlayerId player, const std::string& nowLocal,
                                           std::int64_t at) {
  std::lock_guard writing(writeMutex_);
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  // One statement checks that the competition is open and records the entry.
  if (auto s = (*db)->Run(
          "INSERT INTO entries(competition_id, player_id, entered_at) "
          "SELECT id, ?1, ?2 FROM competitions WHERE id = ?3 AND end_date > ?4",
          player, at, competition, nowLocal);
      !s) {
    return Error{s.ErrorText()};
  }
  return (*db)->Changes() == 1 ? EntryOutcome::Recorded : EntryOutcome::UnknownOrClosed;
}

Result<DrawResult> SqliteStore::DrawWinner(CompetitionId competition, const std::string& nowLocal,
                                           const UniformPick& pick) {
  std::lock_guard writing(writeMutex_);
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  SqliteTransaction transaction(**db);
  if (auto s = transaction.Begin(); !s) return Error{s.ErrorText()};
  auto read = (*db)->OneRow(BRISK_COMPETITION_SELECT "WHERE c.id = ?1", ReadCompetition, competition);
  if (!read) return Error{read.ErrorText()};
  if (!*read) return DrawResult{DrawOutcome::UnknownCompetition, {}, 0};
  const Competition& found = **read;
  if (found.winnerHandle) return DrawResult{DrawOutcome::AlreadyDrawn, *found.winnerHandle, found.entryCount};
  if (found.endDate > nowLocal) return DrawResult{DrawOutcome::NotEnded, {}, found.entryCount};
  if (found.entryCount == 0) return DrawResult{DrawOutcome::NoEntries, {}, 0};
  if (found.entryCount > std::int64_t{UINT32_MAX}) return Error{"too many entries to draw from"};

  const auto chosen = pick(static_cast<std::uint32_t>(found.entryCount));
  auto drawn = (*db)->OneRow(
      "SELECT e.id, p.handle FROM entries e JOIN players p ON p.id = e.player_id "
      "WHERE e.competition_id = ?1 ORDER BY e.id LIMIT 1 OFFSET ?2",
      [](const SqliteQuery& q) { return std::pair(q.Int(0), q.Text(1)); }, competition,
      static_cast<std::int64_t>(chosen));
  if (!drawn) return Error{drawn.ErrorText()};
  if (!*drawn) return Error{"the drawn entry is missing"};
  const auto& [entryId, handle] = **drawn;
  if (auto s = (*db)->Run("UPDATE competitions SET winner_entry_id = ?1 WHERE id = ?2 AND winner_entry_id IS NULL",
                          entryId, competition);
      !s) {
    return Error{s.ErrorText()};
  }
  if (auto s = transaction.Commit(); !s) return Error{s.ErrorText()};
  return DrawResult{DrawOutcome::Drawn, handle, found.entryCount};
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
                        [](const SqliteQuery& q) { return ComingSoon{q.Text(0), q.Int(1)}; });
}

Result<std::optional<std::int64_t>> SqliteStore::VoteTotal(const std::string& name) {
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  return (*db)->OneRow("SELECT vote_total FROM coming_soon WHERE name = ?1", FirstInt, name);
}

Result<VoteOutcome> SqliteStore::CountVote(const std::string& name, std::int64_t sentTotal, PlayerId player,
                                           std::int64_t at) {
  std::lock_guard writing(writeMutex_);
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  SqliteTransaction transaction(**db);
  if (auto s = transaction.Begin(); !s) return Error{s.ErrorText()};
  // The rule and the increment are one statement: a sent total of the current total plus one, or
  // lower because another vote came first, adds exactly one vote; nothing else changes the total.
  std::int64_t comingSoonId = 0;
  {
    auto q = (*db)->Query(
        "UPDATE coming_soon SET vote_total = vote_total + 1 "
        "WHERE name = ?1 AND ?2 <= vote_total + 1 AND vote_total < 2147483647 RETURNING id");
    q.BindAll(name, sentTotal);
    auto row = q.Step();
    if (!row) return Error{row.ErrorText()};
    if (!*row) {
      auto found = (*db)->OneRow("SELECT 1 FROM coming_soon WHERE name = ?1", FirstInt, name);
      if (!found) return Error{found.ErrorText()};
      return *found ? VoteOutcome::TotalTooHigh : VoteOutcome::UnknownName;
    }
    comingSoonId = q.Int(0);
    if (auto rest = q.Step(); !rest) return Error{rest.ErrorText()};
  }
  if (auto s = (*db)->Run("INSERT INTO votes(coming_soon_id, player_id, voted_at) VALUES (?1, ?2, ?3)", comingSoonId,
                          player, at);
      !s) {
    return Error{s.ErrorText()};
  }
  if (auto s = transaction.Commit(); !s) return Error{s.ErrorText()};
  return VoteOutcome::Counted;
}

Result<bool> SqliteStore::IsEmpty() {
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  auto count = (*db)->OneRow(
      "SELECT (SELECT count(*) FROM players) + (SELECT count(*) FROM competitions) + "
      "(SELECT count(*) FROM coming_soon)",
      FirstInt);
  if (!count) return Error{count.ErrorText()};
  return count->value_or(0) == 0;
}

}  // namespace brisk::server
