#include "server/store/SqliteStore.h"

#include <array>
#include <utility>

#include "server/store/detail/SqliteConnection.h"

namespace brisk::server {

using detail::SqliteConnection;
using detail::SqliteQuery;
using detail::SqliteTransaction;

namespace {

// Each step moves the schema one version on; a database is brought forward one step at a time,
// each in its own transaction, and user_version records where it stands.
constexpr std::array<const char*, 1> kMigrations = {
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
};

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

Result<std::optional<Player>> FirstPlayer(SqliteQuery& q) {
  auto row = q.Step();
  if (!row) return Error{row.ErrorText()};
  if (!*row) return std::optional<Player>();
  return std::optional<Player>(ReadPlayer(q));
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

Result<std::vector<Competition>> AllCompetitions(SqliteQuery& q) {
  std::vector<Competition> list;
  for (;;) {
    auto row = q.Step();
    if (!row) return Error{row.ErrorText()};
    if (!*row) return list;
    list.push_back(ReadCompetition(q));
  }
}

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
  auto ledger = (*db)->Query(
      "INSERT INTO wallet_ledger(player_id, old_tickets, old_coins, new_tickets, new_coins, changed_at, script) "
      "VALUES (?1, 0, 0, ?2, ?3, ?4, ?5)");
  ledger.Bind(1, id).Bind(2, player.tickets).Bind(3, player.coins).Bind(4, at).Bind(5, script);
  if (auto s = ledger.Run(); !s) return Error{s.ErrorText()};
  if (auto s = transaction.Commit(); !s) return Error{s.ErrorText()};
  return CreatedPlayer{CreatePlayerOutcome::Created, id};
}

Result<std::optional<Player>> SqliteStore::FindPlayer(PlayerId id) {
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  auto q = (*db)->Query(
      "SELECT id, name, surname, email, handle, coalesce(external_id, ''), tickets, coins, catalogue_taken, "
      "created_at FROM players WHERE id = ?1");
  q.Bind(1, id);
  return FirstPlayer(q);
}

Result<std::optional<Player>> SqliteStore::FindPlayerByEmailKey(const std::string& emailKey) {
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  auto q = (*db)->Query(
      "SELECT id, name, surname, email, handle, coalesce(external_id, ''), tickets, coins, catalogue_taken, "
      "created_at FROM players WHERE email_key = ?1");
  q.Bind(1, emailKey);
  return FirstPlayer(q);
}

Result<std::optional<Player>> SqliteStore::FindPlayerByExternalId(const std::string& externalId) {
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  auto q = (*db)->Query(
      "SELECT id, name, surname, email, handle, coalesce(external_id, ''), tickets, coins, catalogue_taken, "
      "created_at FROM players WHERE external_id = ?1");
  q.Bind(1, externalId);
  return FirstPlayer(q);
}

Result<std::optional<std::string>> SqliteStore::PasswordVerifier(PlayerId id) {
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  auto q = (*db)->Query("SELECT password_verifier FROM players WHERE id = ?1");
  q.Bind(1, id);
  auto row = q.Step();
  if (!row) return Error{row.ErrorText()};
  if (!*row) return std::optional<std::string>();
  return std::optional<std::string>(q.Text(0));
}

Status SqliteStore::SetPasswordVerifier(PlayerId id, const std::string& verifier) {
  std::lock_guard writing(writeMutex_);
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  auto q = (*db)->Query("UPDATE players SET password_verifier = ?1 WHERE id = ?2");
  q.Bind(1, verifier).Bind(2, id);
  return q.Run();
}

Result<std::vector<Player>> SqliteStore::ListPlayers() {
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  auto q = (*db)->Query(
      "SELECT id, name, surname, email, handle, coalesce(external_id, ''), tickets, coins, catalogue_taken, "
      "created_at FROM players ORDER BY id");
  std::vector<Player> players;
  for (;;) {
    auto row = q.Step();
    if (!row) return Error{row.ErrorText()};
    if (!*row) return players;
    players.push_back(ReadPlayer(q));
  }
}

Status SqliteStore::AddSession(const std::string& tokenHash, PlayerId player, std::int64_t at) {
  std::lock_guard writing(writeMutex_);
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  auto q = (*db)->Query("INSERT INTO sessions(token_hash, player_id, created_at) VALUES (?1, ?2, ?3)");
  q.BindBlob(1, tokenHash).Bind(2, player).Bind(3, at);
  return q.Run();
}

Result<std::optional<PlayerId>> SqliteStore::FindSession(const std::string& tokenHash) {
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  auto q = (*db)->Query("SELECT player_id FROM sessions WHERE token_hash = ?1");
  q.BindBlob(1, tokenHash);
  auto row = q.Step();
  if (!row) return Error{row.ErrorText()};
  if (!*row) return std::optional<PlayerId>();
  return std::optional<PlayerId>(q.Int(0));
}

Result<bool> SqliteStore::SetTotals(PlayerId id, std::int64_t tickets, std::int64_t coins, std::int64_t at,
                                    const std::string& script) {
  std::lock_guard writing(writeMutex_);
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  SqliteTransaction transaction(**db);
  if (auto s = transaction.Begin(); !s) return Error{s.ErrorText()};
  std::int64_t oldTickets = 0;
  std::int64_t oldCoins = 0;
  {
    auto read = (*db)->Query("SELECT tickets, coins FROM players WHERE id = ?1");
    read.Bind(1, id);
    auto row = read.Step();
    if (!row) return Error{row.ErrorText()};
    if (!*row) return false;
    oldTickets = read.Int(0);
    oldCoins = read.Int(1);
  }
  auto update = (*db)->Query("UPDATE players SET tickets = ?1, coins = ?2 WHERE id = ?3");
  update.Bind(1, tickets).Bind(2, coins).Bind(3, id);
  if (auto s = update.Run(); !s) return Error{s.ErrorText()};
  auto ledger = (*db)->Query(
      "INSERT INTO wallet_ledger(player_id, old_tickets, old_coins, new_tickets, new_coins, changed_at, script) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
  ledger.Bind(1, id).Bind(2, oldTickets).Bind(3, oldCoins).Bind(4, tickets).Bind(5, coins).Bind(6, at);
  ledger.Bind(7, script);
  if (auto s = ledger.Run(); !s) return Error{s.ErrorText()};
  if (auto s = transaction.Commit(); !s) return Error{s.ErrorText()};
  return true;
}

Result<std::vector<LedgerEntry>> SqliteStore::Ledger(PlayerId id) {
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  auto q = (*db)->Query(
      "SELECT id, player_id, old_tickets, old_coins, new_tickets, new_coins, changed_at, script "
      "FROM wallet_ledger WHERE player_id = ?1 ORDER BY id");
  q.Bind(1, id);
  std::vector<LedgerEntry> entries;
  for (;;) {
    auto row = q.Step();
    if (!row) return Error{row.ErrorText()};
    if (!*row) return entries;
    entries.push_back(LedgerEntry{q.Int(0), q.Int(1), q.Int(2), q.Int(3), q.Int(4), q.Int(5), q.Int(6), q.Text(7)});
  }
}

Result<CompetitionId> SqliteStore::AddCompetition(const NewCompetition& c, std::int64_t at) {
  std::lock_guard writing(writeMutex_);
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  SqliteTransaction transaction(**db);
  if (auto s = transaction.Begin(); !s) return Error{s.ErrorText()};
  auto insert = (*db)->Query(
      "INSERT INTO competitions(name, end_date, ticket_amount, description, question, answer, rules, picture, "
      "created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
  insert.Bind(1, c.name).Bind(2, c.endDate).Bind(3, c.ticketAmount).Bind(4, c.description).Bind(5, c.question);
  insert.Bind(6, c.answer).Bind(7, c.rules).Bind(8, c.picture).Bind(9, at);
  if (auto s = insert.Run(); !s) return Error{s.ErrorText()};
  const CompetitionId id = (*db)->LastInsertId();
  auto bump = (*db)->Query("UPDATE catalogue_state SET version = version + 1");
  if (auto s = bump.Run(); !s) return Error{s.ErrorText()};
  if (auto s = transaction.Commit(); !s) return Error{s.ErrorText()};
  return id;
}

Result<bool> SqliteStore::SetPicture(CompetitionId id, const std::string& picture) {
  std::lock_guard writing(writeMutex_);
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  SqliteTransaction transaction(**db);
  if (auto s = transaction.Begin(); !s) return Error{s.ErrorText()};
  auto update = (*db)->Query("UPDATE competitions SET picture = ?1 WHERE id = ?2");
  update.Bind(1, picture).Bind(2, id);
  if (auto s = update.Run(); !s) return Error{s.ErrorText()};
  if ((*db)->Changes() == 0) return false;
  auto bump = (*db)->Query("UPDATE catalogue_state SET version = version + 1");
  if (auto s = bump.Run(); !s) return Error{s.ErrorText()};
  if (auto s = transaction.Commit(); !s) return Error{s.ErrorText()};
  return true;
}

Result<std::vector<Competition>> SqliteStore::OpenCompetitions(const std::string& nowLocal) {
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  // End dates are fixed-width, zero-padded local times, so text order is time order.
  auto q = (*db)->Query(BRISK_COMPETITION_SELECT "WHERE c.end_date > ?1 ORDER BY c.id");
  q.Bind(1, nowLocal);
  return AllCompetitions(q);
}

Result<std::vector<Competition>> SqliteStore::ListCompetitions() {
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  auto q = (*db)->Query(BRISK_COMPETITION_SELECT "ORDER BY c.id");
  return AllCompetitions(q);
}

Result<std::optional<Competition>> SqliteStore::FindCompetition(CompetitionId id) {
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  auto q = (*db)->Query(BRISK_COMPETITION_SELECT "WHERE c.id = ?1");
  q.Bind(1, id);
  auto row = q.Step();
  if (!row) return Error{row.ErrorText()};
  if (!*row) return std::optional<Competition>();
  return std::optional<Competition>(ReadCompetition(q));
}

Result<std::int64_t> SqliteStore::CatalogueVersion() {
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  auto q = (*db)->Query("SELECT version FROM catalogue_state");
  auto row = q.Step();
  if (!row) return Error{row.ErrorText()};
  return *row ? q.Int(0) : std::int64_t{0};
}

Result<bool> SqliteStore::MarkCatalogueTaken(PlayerId id) {
  std::lock_guard writing(writeMutex_);
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  auto q = (*db)->Query(
      "UPDATE players SET catalogue_taken = (SELECT version FROM catalogue_state) WHERE id = ?1");
  q.Bind(1, id);
  if (auto s = q.Run(); !s) return Error{s.ErrorText()};
  return (*db)->Changes() > 0;
}

Result<EntryOutcome> SqliteStore::AddEntry(CompetitionId competition, PlayerId player, const std::string& nowLocal,
                                           std::int64_t at) {
  std::lock_guard writing(writeMutex_);
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  // One statement checks that the competition is open and records the entry.
  auto q = (*db)->Query(
      "INSERT INTO entries(competition_id, player_id, entered_at) "
      "SELECT id, ?1, ?2 FROM competitions WHERE id = ?3 AND end_date > ?4");
  q.Bind(1, player).Bind(2, at).Bind(3, competition).Bind(4, nowLocal);
  if (auto s = q.Run(); !s) return Error{s.ErrorText()};
  return (*db)->Changes() == 1 ? EntryOutcome::Recorded : EntryOutcome::UnknownOrClosed;
}

Result<DrawResult> SqliteStore::DrawWinner(CompetitionId competition, const std::string& nowLocal,
                                           const UniformPick& pick) {
  std::lock_guard writing(writeMutex_);
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  SqliteTransaction transaction(**db);
  if (auto s = transaction.Begin(); !s) return Error{s.ErrorText()};
  Competition found;
  {
    auto q = (*db)->Query(BRISK_COMPETITION_SELECT "WHERE c.id = ?1");
    q.Bind(1, competition);
    auto row = q.Step();
    if (!row) return Error{row.ErrorText()};
    if (!*row) return DrawResult{DrawOutcome::UnknownCompetition, {}, 0};
    found = ReadCompetition(q);
  }
  if (found.winnerHandle) return DrawResult{DrawOutcome::AlreadyDrawn, *found.winnerHandle, found.entryCount};
  if (found.endDate > nowLocal) return DrawResult{DrawOutcome::NotEnded, {}, found.entryCount};
  if (found.entryCount == 0) return DrawResult{DrawOutcome::NoEntries, {}, 0};
  if (found.entryCount > std::int64_t{UINT32_MAX}) return Error{"too many entries to draw from"};

  const auto chosen = pick(static_cast<std::uint32_t>(found.entryCount));
  std::int64_t entryId = 0;
  std::string handle;
  {
    auto q = (*db)->Query(
        "SELECT e.id, p.handle FROM entries e JOIN players p ON p.id = e.player_id "
        "WHERE e.competition_id = ?1 ORDER BY e.id LIMIT 1 OFFSET ?2");
    q.Bind(1, competition).Bind(2, static_cast<std::int64_t>(chosen));
    auto row = q.Step();
    if (!row) return Error{row.ErrorText()};
    if (!*row) return Error{"the drawn entry is missing"};
    entryId = q.Int(0);
    handle = q.Text(1);
  }
  auto set = (*db)->Query("UPDATE competitions SET winner_entry_id = ?1 WHERE id = ?2 AND winner_entry_id IS NULL");
  set.Bind(1, entryId).Bind(2, competition);
  if (auto s = set.Run(); !s) return Error{s.ErrorText()};
  if (auto s = transaction.Commit(); !s) return Error{s.ErrorText()};
  return DrawResult{DrawOutcome::Drawn, handle, found.entryCount};
}

Result<bool> SqliteStore::AddComingSoon(const std::string& name, std::int64_t voteTotal) {
  std::lock_guard writing(writeMutex_);
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  auto q = (*db)->Query("INSERT INTO coming_soon(name, vote_total) VALUES (?1, ?2)");
  q.Bind(1, name).Bind(2, voteTotal);
  if (auto s = q.Run(); !s) {
    if (IsConstraintError(s.ErrorText())) return false;
    return Error{s.ErrorText()};
  }
  return true;
}

Result<std::vector<ComingSoon>> SqliteStore::ListComingSoon() {
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  auto q = (*db)->Query("SELECT name, vote_total FROM coming_soon ORDER BY id");
  std::vector<ComingSoon> list;
  for (;;) {
    auto row = q.Step();
    if (!row) return Error{row.ErrorText()};
    if (!*row) return list;
    list.push_back(ComingSoon{q.Text(0), q.Int(1)});
  }
}

Result<std::optional<std::int64_t>> SqliteStore::VoteTotal(const std::string& name) {
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  auto q = (*db)->Query("SELECT vote_total FROM coming_soon WHERE name = ?1");
  q.Bind(1, name);
  auto row = q.Step();
  if (!row) return Error{row.ErrorText()};
  if (!*row) return std::optional<std::int64_t>();
  return std::optional<std::int64_t>(q.Int(0));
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
    q.Bind(1, name).Bind(2, sentTotal);
    auto row = q.Step();
    if (!row) return Error{row.ErrorText()};
    if (!*row) {
      auto exists = (*db)->Query("SELECT 1 FROM coming_soon WHERE name = ?1");
      exists.Bind(1, name);
      auto found = exists.Step();
      if (!found) return Error{found.ErrorText()};
      return *found ? VoteOutcome::TotalTooHigh : VoteOutcome::UnknownName;
    }
    comingSoonId = q.Int(0);
    if (auto rest = q.Step(); !rest) return Error{rest.ErrorText()};
  }
  auto record = (*db)->Query("INSERT INTO votes(coming_soon_id, player_id, voted_at) VALUES (?1, ?2, ?3)");
  record.Bind(1, comingSoonId).Bind(2, player).Bind(3, at);
  if (auto s = record.Run(); !s) return Error{s.ErrorText()};
  if (auto s = transaction.Commit(); !s) return Error{s.ErrorText()};
  return VoteOutcome::Counted;
}

Result<bool> SqliteStore::IsEmpty() {
  auto db = Acquire();
  if (!db) return Error{db.ErrorText()};
  auto q = (*db)->Query(
      "SELECT (SELECT count(*) FROM players) + (SELECT count(*) FROM competitions) + "
      "(SELECT count(*) FROM coming_soon)");
  auto row = q.Step();
  if (!row) return Error{row.ErrorText()};
  return q.Int(0) == 0;
}

}  // namespace brisk::server
