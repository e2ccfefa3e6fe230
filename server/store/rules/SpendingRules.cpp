/*
 * Spends from a player's wallet: tickets for a competition entry, one coin for a vote. Both
 * functions go the same way: look up the target, turn the request down with the current totals if
 * it does not qualify, charge through ApplyWalletChange, and write the entry or vote only after
 * the charge went through. That order means a refused charge leaves no row behind. The result
 * carries the player's totals on refusal as well as on success.
 */
#include "server/store/LedgerReason.h"
#include "server/store/rules/LedgerRules.h"

namespace brisk::server::rules {

Result<EntryResult> AddEntry(SqlConnection& db, CompetitionId competition, PlayerId player, const std::string& nowLocal,
                             std::int64_t at, const std::string& requestId) {
  EntryResult result;
  // End dates are fixed-width, zero-padded local times, so text order is time order.
  BRISK_TRY_ASSIGN(cost, db.OneRow("SELECT ticket_amount FROM competitions WHERE id = $1 AND end_date > $2",
                                   [](const SqlRow& r) { return r.Int(0); }, competition, nowLocal));
  // No row means an unknown id or an end date at or before now, since the comparison is strict.
  // The two cases are not told apart.
  if (!cost) {
    result.outcome = EntryOutcome::UnknownOrClosed;
    BRISK_TRY_ASSIGN(totals, ReadTotals(db, player));
    // An unknown player has no totals, so the result shows default ones instead of failing.
    result.totals = totals.value_or(WalletTotals{});
    return result;
  }
  // The price is negated into a change: a cost of 5 becomes -5 tickets and 0 coins. A free
  // competition gives a change of nothing, which counts as Changed but leaves no ledger row.
  const WalletChange charge{player, -*cost, 0, std::string(LedgerReasonName(LedgerReason::Entry)), "EnterComp.php",
                            requestId, at};
  BRISK_TRY_ASSIGN(charged, ApplyWalletChange(db, charge));
  result.totals = charged.totals;
  if (charged.outcome == WalletOutcome::UnknownPlayer) result.outcome = EntryOutcome::UnknownOrClosed;
  if (charged.outcome == WalletOutcome::Refused) result.outcome = EntryOutcome::NotEnoughTickets;
  // Neither the entry row nor the Recorded outcome may be reached without a paid charge.
  if (charged.outcome != WalletOutcome::Changed) return result;
  BRISK_TRY(db.Run("INSERT INTO entries(competition_id, player_id, entered_at) VALUES ($1, $2, $3)", competition, player,
                   at));
  result.outcome = EntryOutcome::Recorded;
  return result;
}

Result<VoteResult> CountVote(SqlConnection& db, const std::string& name, std::int64_t sentTotal, PlayerId player,
                             std::int64_t at, const std::string& requestId) {
  VoteResult result;
  BRISK_TRY_ASSIGN(found, db.OneRow("SELECT id, vote_total FROM coming_soon WHERE name = $1",
                                    [](const SqlRow& r) { return std::pair(r.Int(0), r.Int(1)); }, name));
  // A sent total of the current total plus one, or lower because another vote came first, counts
  // exactly one vote; totals only grow, so one that passes here still passes at the update.
  if (!found || sentTotal > found->second + 1 || found->second >= 2147483647) {
    // With a stored total of 10, a sent 11 or less passes and 12 is too high. A stored total of
    // 2147483647 also ends here, since one more vote would exceed that bound.
    result.outcome = found ? VoteOutcome::TotalTooHigh : VoteOutcome::UnknownName;
    BRISK_TRY_ASSIGN(totals, ReadTotals(db, player));
    result.totals = totals.value_or(WalletTotals{});
    return result;
  }
  const WalletChange charge{player, 0, -1, std::string(LedgerReasonName(LedgerReason::Vote)),
                            "UpdateComingSoonComps.php", requestId, at};
  BRISK_TRY_ASSIGN(charged, ApplyWalletChange(db, charge));
  result.totals = charged.totals;
  // Any outcome but Changed, an unknown player included, is reported as NoCoins.
  if (charged.outcome != WalletOutcome::Changed) {
    result.outcome = VoteOutcome::NoCoins;
    return result;
  }
  // The database adds the one itself; writing back the total read earlier would lose a vote
  // counted in between.
  BRISK_TRY(db.Run("UPDATE coming_soon SET vote_total = vote_total + 1 WHERE id = $1", found->first));
  BRISK_TRY(db.Run("INSERT INTO votes(coming_soon_id, player_id, voted_at) VALUES ($1, $2, $3)", found->first, player, at));
  result.outcome = VoteOutcome::Counted;
  return result;
}

}  // namespace brisk::server::rules
