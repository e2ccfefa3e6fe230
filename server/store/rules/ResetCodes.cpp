/*
 * Records requests for password reset codes, limits them per address and per account, and settles
 * attempts to use a code. AddResetCode stores the request, LatestResetCode reads the code that
 * counts now, and SettleResetCode marks it used or adds a try, given the tries that were read.
 */
#include "server/store/rules/ResetCodes.h"

namespace brisk::server::rules {

Result<Ruling<ResetCodeOutcome>> AddResetCode::operator()(SqlConnection& db) const {
  if (request.player) {
    // Held to the end of the write: two requests for one account at once count one after the other.
    BRISK_TRY(db.Run("SELECT id FROM players WHERE id = $1 FOR UPDATE", *request.player));
  }
  auto fromAddress = BRISK_TRY(db.OneRow(
      "SELECT count(*) FROM password_reset_codes WHERE address = $1 AND requested_at > $2", FirstInt,
      request.address, request.since));
  // Counts requests of any outcome from the address. Refusing here stores nothing, so refused
  // requests do not prolong the bound.
  if (fromAddress.value_or(0) >= request.requestsPerAddress) return Refuse(ResetCodeOutcome::AddressBound);
  auto outcome = ResetCodeOutcome::NoAccount;
  if (request.player) {
    auto issued = BRISK_TRY(db.OneRow(
        "SELECT count(*) FROM password_reset_codes WHERE player_id = $1 AND code_hash IS NOT NULL "
        "AND requested_at > $2",
        FirstInt, *request.player, request.since));
    // With codesPerAccount 3 and three codes issued in the window, the next request is
    // AccountBound. It is still stored, but without a hash, so it counts for the address and not
    // for the account.
    outcome = issued.value_or(0) >= request.codesPerAccount ? ResetCodeOutcome::AccountBound : ResetCodeOutcome::Issued;
  }
  const std::optional<std::string> codeHash =
      outcome == ResetCodeOutcome::Issued ? std::optional<std::string>(request.codeHash) : std::nullopt;
  const std::optional<std::int64_t> player =
      request.player ? std::optional<std::int64_t>(*request.player) : std::nullopt;
  BRISK_TRY(db.Run(
      "INSERT INTO password_reset_codes(player_id, address, requested_at, code_hash) VALUES ($1, $2, $3, $4)", player,
      request.address, request.at, codeHash));
  return Keep(outcome);
}

Result<std::optional<ResetCodeState>> LatestResetCode(SqlConnection& db, PlayerId player, std::int64_t since) {
  // Used codes are not filtered out: once the newest is used it is returned as used, and an older
  // one does not come back into force.
  return db.OneRow(
      "SELECT id, code_hash, tries, used_at FROM password_reset_codes "
      "WHERE player_id = $1 AND code_hash IS NOT NULL AND requested_at > $2 ORDER BY id DESC LIMIT 1",
      [](const SqlRow& r) {
        return ResetCodeState{r.Int(0), r.Text(1), r.Int(2), !r.IsNull(3)};
      },
      player, since);
}

Result<Ruling<bool>> SettleResetCode::operator()(SqlConnection& db) const {
  // Both updates require the tries the caller read. If two attempts read 2, a wrong one moves it
  // to 3 and the other then changes no row and answers false, even with the right code.
  auto settled = right ? db.ChangedRows("UPDATE password_reset_codes SET used_at = $3 "
                                        "WHERE id = $1 AND tries = $2 AND used_at IS NULL",
                                        id, tries, at)
                       : db.ChangedRows("UPDATE password_reset_codes SET tries = tries + 1 "
                                        "WHERE id = $1 AND tries = $2 AND used_at IS NULL",
                                        id, tries);
  return Keep(BRISK_TRY(std::move(settled)) == 1);
}

Result<Ruling<Done>> ForgetResetCodes::operator()(SqlConnection& db) const {
  // `before` should not pass the start of the counting window, or requests that still count
  // towards the bounds are lost.
  BRISK_TRY(db.Run("DELETE FROM password_reset_codes WHERE requested_at < $1", before));
  return Keep(Done{});
}

}  // namespace brisk::server::rules
