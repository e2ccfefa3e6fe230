/*
 * Keeps the list of coming-soon competitions and sells votes for them at one coin each. CountVote
 * checks the sent total against the stored one, charges the player, and only then raises the total
 * and records the vote. Both refusals still return the wallet totals, so the caller can show them.
 */
#include "server/store/rules/ComingSoon.h"

#include <utility>

#include "server/store/LedgerReason.h"
#include "server/store/rules/Ledger.h"
#include "server/store/rules/Wallet.h"

namespace brisk::server::rules {

Result<Ruling<bool>> AddComingSoon::operator()(SqlConnection& db) const {
  auto added = db.Run("INSERT INTO coming_soon(name, vote_total) VALUES ($1, $2)", name, voteTotal);
  // Only a conflict means the name is taken; any other failure is passed on as an error.
  if (!added && added.Code() == ErrorCode::Conflict) return Refuse(false);
  if (!added) return added.Failure();
  return Keep(true);
}

Result<VoteResult> CountVote(SqlConnection& db, const std::string& name, std::int64_t sentTotal, PlayerId player,
                             std::int64_t at, const std::string& requestId) {
  VoteResult result;
  auto found = BRISK_TRY(db.OneRow("SELECT id, vote_total FROM coming_soon WHERE name = $1",
                                    [](const SqlRow& r) { return std::pair(r.Int(0), r.Int(1)); }, name));
  // A sent total of the current total plus one, or lower because another vote came first, counts
  // exactly one vote; totals only grow, so one that passes here still passes at the update.
  if (!found || sentTotal > found->second + 1 || found->second >= 2147483647) {
    // With a stored total of 41, a sent 42 or 40 is counted and 43 is refused. A stored total of
    // 2147483647 accepts no more votes and also answers TotalTooHigh.
    result.outcome = found ? VoteOutcome::TotalTooHigh : VoteOutcome::UnknownName;
    auto totals = BRISK_TRY(ReadTotals(db, player));
    result.totals = totals.value_or(WalletTotals{});
    return result;
  }
  const WalletChange charge{player, 0, -1, std::string(LedgerReasonName(LedgerReason::Vote)),
                            "UpdateComingSoonComps.php", requestId, at, name};
  auto charged = BRISK_TRY(ApplyWalletChange(db, charge));
  result.totals = charged.totals;
  // Nothing but the wallet has been touched so far, so returning here leaves the total and the
  // votes as they were.
  if (charged.outcome != WalletOutcome::Changed) {
    result.outcome = VoteOutcome::NoCoins;
    return result;
  }
  // Adds to the stored value instead of writing the sent total, so a vote sent with an outdated
  // total does not erase others.
  BRISK_TRY(db.Run("UPDATE coming_soon SET vote_total = vote_total + 1 WHERE id = $1", found->first));
  BRISK_TRY(db.Run("INSERT INTO votes(coming_soon_id, player_id, voted_at) VALUES ($1, $2, $3)", found->first, player, at));
  result.outcome = VoteOutcome::Counted;
  return result;
}

Result<std::vector<ComingSoon>> ListComingSoon(SqlConnection& db) {
  return db.AllRows("SELECT name, vote_total FROM coming_soon ORDER BY id",
                    [](const SqlRow& r) { return ComingSoon{r.Text(0), r.Int(1)}; });
}

// Gives nullopt for an unknown name, which keeps it distinct from a competition with no votes.
Result<std::optional<std::int64_t>> VoteTotal(SqlConnection& db, const std::string& name) {
  return db.OneRow("SELECT vote_total FROM coming_soon WHERE name = $1", FirstInt, name);
}

}  // namespace brisk::server::rules
