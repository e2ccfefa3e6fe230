/*
 * Creates players, changes their password verifiers and finds them by id, e-mail key, external id
 * or free text. The look-ups that return a Player share one column list and one reader,
 * ReadPlayer, so the two must change together. CreatePlayer also writes the opening tickets and
 * coins to the ledger, which lets the ledger account for a balance from its first row.
 */
#include "server/store/rules/Players.h"

#include "server/store/LedgerReason.h"
#include "server/store/rules/Ledger.h"

namespace brisk::server::rules {

// A macro, so that each statement built on it is one literal. The trailing space separates it from
// the clause that follows.
#define BRISK_SELECT_PLAYERS "SELECT " BRISK_PLAYER_COLUMNS("") " FROM players "

// The indexes follow BRISK_PLAYER_COLUMNS; a column added in its middle shifts those after it.
// That list turns a NULL external_id into empty text before it is read here.
Player ReadPlayer(const SqlRow& row) {
  Player p;
  p.id = row.Int(0);
  p.name = row.Text(1);
  p.surname = row.Text(2);
  p.email = row.Text(3);
  p.handle = row.Text(4);
  p.externalId = row.Text(5);
  p.tickets = row.Int(6);
  p.coins = row.Int(7);
  p.catalogueTaken = row.Int(8);
  p.createdAt = row.Int(9);
  return p;
}

Result<Ruling<CreatedPlayer>> CreatePlayer::operator()(SqlConnection& db) const {
  // Not unwrapped with BRISK_TRY, because a conflict has to become a refusal and not an error. A
  // missing external id is stored as NULL, since a unique column accepts many NULLs but only one
  // empty text.
  auto id = db.OneRow(
      "INSERT INTO players(name, surname, email, email_key, cell, referral_code, external_id, password_verifier, "
      "handle, tickets, coins, created_at) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12) RETURNING id",
      FirstInt, player.name, player.surname, player.email, player.emailKey, player.cell, player.referralCode,
      player.externalId.empty() ? SqlValue(SqlNull{}) : SqlValue(player.externalId), player.passwordVerifier,
      player.handle, player.tickets, player.coins, at);
  if (!id && id.Code() == ErrorCode::Conflict) {
    // Both databases name the column (SQLite) or the constraint (PostgreSQL) that refused it.
    const bool email = id.ErrorText().find("email_key") != std::string::npos;
    // A conflict that does not name email_key is reported as a taken external id.
    return Refuse(CreatedPlayer{email ? CreatePlayerOutcome::EmailTaken : CreatePlayerOutcome::ExternalIdTaken, 0});
  }
  if (!id) return id.Failure();
  if (!*id) return Error{"the new account was not stored"};
  // A failure here is passed on, so no player is reported as created without the ledger entry.
  BRISK_TRY(AppendToLedger(db, LedgerEntry{0, **id, 0, 0, player.tickets, player.coins, at, script,
                                           std::string(LedgerReasonName(LedgerReason::SignUpGift)), {}, {}}));
  return Keep(CreatedPlayer{CreatePlayerOutcome::Created, **id});
}

Result<Ruling<Done>> SetPasswordVerifier::operator()(SqlConnection& db) const {
  // The changed rows are not counted: an unknown player also answers Done.
  BRISK_TRY(db.Run("UPDATE players SET password_verifier = $1 WHERE id = $2", verifier, player));
  return Keep(Done{});
}

Result<std::optional<Player>> FindPlayer(SqlConnection& db, PlayerId id) {
  return db.OneRow(BRISK_SELECT_PLAYERS "WHERE id = $1", ReadPlayer, id);
}

Result<std::optional<Player>> FindPlayerByEmailKey(SqlConnection& db, const std::string& emailKey) {
  return db.OneRow(BRISK_SELECT_PLAYERS "WHERE email_key = $1", ReadPlayer, emailKey);
}

Result<std::optional<Player>> FindPlayerByExternalId(SqlConnection& db, const std::string& externalId) {
  return db.OneRow(BRISK_SELECT_PLAYERS "WHERE external_id = $1", ReadPlayer, externalId);
}

Result<std::optional<std::string>> PasswordVerifier(SqlConnection& db, PlayerId id) {
  return db.OneRow("SELECT password_verifier FROM players WHERE id = $1", FirstText, id);
}

Result<std::vector<Player>> ListPlayers(SqlConnection& db) {
  return db.AllRows(BRISK_SELECT_PLAYERS "ORDER BY id", ReadPlayer);
}

Result<std::vector<Player>> SearchPlayers(SqlConnection& db, const std::string& text, std::int64_t limit) {
  // The text is matched as it stands: LIKE's own wildcards in it are escaped.
  std::string pattern = "%";
  for (const char c : text) {
    if (c == '%' || c == '_' || c == '\\') pattern += '\\';
    // Lowers ASCII letters only and leaves other bytes as they are, so UTF-8 text stays intact.
    // The text A_b becomes %a\_b%, and an empty text becomes %%, which matches any stored value.
    pattern += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  pattern += '%';
  return db.AllRows(BRISK_SELECT_PLAYERS
                    "WHERE email_key LIKE $1 ESCAPE '\\' OR lower(name) LIKE $1 ESCAPE '\\' "
                    "OR lower(surname) LIKE $1 ESCAPE '\\' ORDER BY id LIMIT $2",
                    ReadPlayer, pattern, limit);
}

}  // namespace brisk::server::rules
