#include "server/store/rules/PasswordChecks.h"

namespace brisk::server::rules {

Result<PasswordCheckState> PasswordChecks(SqlConnection& db, PlayerId player, const std::string& address,
                                          std::int64_t since) {
  auto state = BRISK_TRY(db.OneRow(
      "SELECT (SELECT count(*) FROM password_failures WHERE player_id = $1 AND address = $2 AND failed_at > $3), "
      "coalesce((SELECT next_check_at FROM password_check_addresses WHERE player_id = $1 AND address = $2), 0), "
      "coalesce((SELECT CASE WHEN succeeded_at IS NULL THEN 0 ELSE 1 END FROM password_check_addresses "
      "   WHERE player_id = $1 AND address = $2), 0)",
      [](const SqlRow& r) {
        return PasswordCheckState{r.Int(0), r.Int(1), r.Int(2) == 1};
      },
      player, address, since));
  return state.value_or(PasswordCheckState{});
}

Result<Ruling<PasswordClaimOutcome>> ClaimPasswordCheck::operator()(SqlConnection& db) const {
  // Held to the end of the write: the next claim of this player counts after this one.
  BRISK_TRY(db.Run("SELECT id FROM players WHERE id = $1 FOR UPDATE", claim.player));
  if (claim.newAddressBound) {
    auto failures = BRISK_TRY(
        db.OneRow("SELECT count(*) FROM password_failures f LEFT JOIN password_check_addresses a "
                  "  ON a.player_id = f.player_id AND a.address = f.address "
                  "WHERE f.player_id = $1 AND f.failed_at > $2 AND a.succeeded_at IS NULL",
                  FirstInt, claim.player, claim.since));
    if (failures.value_or(0) >= *claim.newAddressBound) return Refuse(PasswordClaimOutcome::OverNewAddressBound);
  }
  auto claimed = BRISK_TRY(
      db.ChangedRows("INSERT INTO password_check_addresses(player_id, address, next_check_at) VALUES ($1, $2, $4) "
                     "ON CONFLICT (player_id, address) DO UPDATE SET next_check_at = $4 "
                     "WHERE password_check_addresses.next_check_at = $3",
                     claim.player, claim.address, claim.expectedNextCheckAt, claim.nextCheckAt));
  if (claimed != 1) return Refuse(PasswordClaimOutcome::TurnTaken);
  BRISK_TRY(db.Run("INSERT INTO password_failures(player_id, address, failed_at) VALUES ($1, $2, $3)", claim.player,
                   claim.address, claim.at));
  return Keep(PasswordClaimOutcome::Claimed);
}

Result<Ruling<Done>> ForgetPasswordFailures::operator()(SqlConnection& db) const {
  BRISK_TRY(db.Run("DELETE FROM password_failures WHERE player_id = $1 AND failed_at <= $2", player, before));
  // An address that never succeeded and whose delay ran out before the window holds nothing.
  BRISK_TRY(
      db.Run("DELETE FROM password_check_addresses "
             "WHERE player_id = $1 AND succeeded_at IS NULL AND next_check_at <= $2",
             player, before));
  return Keep(Done{});
}

Result<Ruling<Done>> RecordPasswordSuccess::operator()(SqlConnection& db) const {
  BRISK_TRY(db.Run("DELETE FROM password_failures WHERE player_id = $1 AND address = $2", player, address));
  BRISK_TRY(
      db.Run("INSERT INTO password_check_addresses(player_id, address, next_check_at, succeeded_at) "
             "VALUES ($1, $2, 0, $3) "
             "ON CONFLICT (player_id, address) DO UPDATE SET next_check_at = 0, succeeded_at = $3",
             player, address, at));
  return Keep(Done{});
}

}  // namespace brisk::server::rules
