/*
 * Runs the SQL on the sessions table: adding, touching, ending, counting and finding sessions by
 * token hash or by player. The three rules that end sessions share one path: delete, take the
 * number of deleted rows, and pass it to TellEnded, which appends a push event on the same
 * connection. The rules refuse nothing; each ends in Keep unless a statement fails, and then
 * BRISK_TRY hands the error to the caller.
 */
#include "server/store/rules/Sessions.h"

#include "server/store/rules/Players.h"
#include "server/store/rules/PushOutbox.h"

namespace brisk::server::rules {
namespace {

// Tells every server of sessions that ended, when some did.
Status TellEnded(SqlConnection& db, std::int64_t ended, std::optional<PlayerId> player, EndedSessions which,
                 std::int64_t at) {
  // A delete that matched no row leaves nothing to announce, so no event is written.
  if (ended == 0) return Done{};
  const PushMessage event{0, player, {}, {}, at, std::move(which)};
  BRISK_TRY(AppendPushEvent(db, event));
  return Done{};
}

}  // namespace

Result<Ruling<Done>> AddSession::operator()(SqlConnection& db) const {
  BRISK_TRY(db.Run("INSERT INTO sessions(token_hash, player_id, created_at, last_used_at) VALUES ($1, $2, $3, $3)",
                   SqlBytes{tokenHash}, player, at));
  return Keep(Done{});
}

Result<Ruling<Done>> TouchSession::operator()(SqlConnection& db) const {
  // The comparison with $2 keeps the time from moving back when touches arrive out of order: a
  // touch at 90 after one at 100 changes no row, and still counts as done.
  BRISK_TRY(db.Run("UPDATE sessions SET last_used_at = $2 WHERE token_hash = $1 AND last_used_at < $2",
                   SqlBytes{tokenHash}, at));
  return Keep(Done{});
}

Result<Ruling<bool>> EndSession::operator()(SqlConnection& db) const {
  auto ended = BRISK_TRY(db.ChangedRows("DELETE FROM sessions WHERE token_hash = $1", SqlBytes{tokenHash}));
  // The delete goes by hash alone, so the player is not known here; the event names the ended
  // session by its hash, with the flag false.
  BRISK_TRY(TellEnded(db, ended, std::nullopt, EndedSessions{false, tokenHash}, at));
  return Keep(ended > 0);
}

Result<Ruling<Done>> EndOtherSessions::operator()(SqlConnection& db) const {
  auto ended = BRISK_TRY(
      db.ChangedRows("DELETE FROM sessions WHERE player_id = $1 AND token_hash <> $2", player, SqlBytes{keptTokenHash}));
  // With the flag true the hash has the opposite meaning: it names the session that stays, while
  // the player's others ended.
  BRISK_TRY(TellEnded(db, ended, player, EndedSessions{true, keptTokenHash}, at));
  return Keep(Done{});
}

Result<Ruling<std::int64_t>> EndPlayerSessions::operator()(SqlConnection& db) const {
  auto ended = BRISK_TRY(db.ChangedRows("DELETE FROM sessions WHERE player_id = $1", player));
  BRISK_TRY(TellEnded(db, ended, player, EndedSessions{true, {}}, at));
  return Keep(ended);
}

Result<std::int64_t> CountPlayerSessions(SqlConnection& db, PlayerId player) {
  auto count = BRISK_TRY(db.OneRow("SELECT count(*) FROM sessions WHERE player_id = $1", FirstInt, player));
  return count.value_or(0);
}

Result<std::optional<SessionRecord>> FindSession(SqlConnection& db, const std::string& tokenHash) {
  return db.OneRow(
      "SELECT player_id, last_used_at FROM sessions WHERE token_hash = $1",
      [](const SqlRow& r) { return SessionRecord{r.Int(0), r.Int(1)}; }, SqlBytes{tokenHash});
}

// The indexes 10, 11 and 12 hold only while BRISK_PLAYER_COLUMNS yields ten columns, 0 to 9. A
// column added there shifts all three.
Result<std::optional<SessionWithPlayer>> FindSessionWithPlayer(SqlConnection& db, const std::string& tokenHash) {
  // The player's columns as ReadPlayer reads them, then the session's last use, the catalogue
  // version and the version the session took.
  return db.OneRow(
      "SELECT " BRISK_PLAYER_COLUMNS("p.") ", s.last_used_at, (SELECT version FROM catalogue_state), "
      "s.catalogue_taken FROM sessions s JOIN players p ON p.id = s.player_id WHERE s.token_hash = $1",
      [](const SqlRow& r) { return SessionWithPlayer{ReadPlayer(r), r.Int(10), r.Int(11), r.Int(12)}; },
      SqlBytes{tokenHash});
}

}  // namespace brisk::server::rules
