/*
 * Sells a player a place in a competition for tickets. AddEntry first checks that the competition
 * is open, then charges the wallet through ApplyWalletChange, and inserts the entry only when the
 * charge went through. Charge and insert must share the caller's transaction, or a failed insert
 * would leave the tickets taken.
 */
#include "server/store/rules/Entries.h"

#include <utility>

#include "server/store/LedgerReason.h"
#include "server/store/rules/Rule.h"
#include "server/store/rules/Wallet.h"

namespace brisk::server::rules {

Result<std::int64_t> EntryCount(SqlConnection& db, CompetitionId competition) {
  auto count = BRISK_TRY(db.OneRow("SELECT count(*) FROM entries WHERE competition_id = $1", FirstInt, competition));
  return count.value_or(0);
}

Result<EntryResult> AddEntry(SqlConnection& db, CompetitionId competition, PlayerId player, const std::string& nowLocal,
                             std::int64_t at, const std::string& requestId) {
  EntryResult result;
  // End dates are fixed-width, zero-padded local times, so text order is time order.
  auto open = BRISK_TRY(db.OneRow("SELECT ticket_amount, name FROM competitions WHERE id = $1 AND end_date > $2",
                                   [](const SqlRow& r) { return std::pair(r.Int(0), r.Text(1)); }, competition,
                                   nowLocal));
  if (!open) {
    result.outcome = EntryOutcome::UnknownOrClosed;
    // The totals are read here because no charge will supply them; an unknown player gets default
    // totals.
    auto totals = BRISK_TRY(ReadTotals(db, player));
    result.totals = totals.value_or(WalletTotals{});
    return result;
  }
  const auto& [cost, name] = *open;
  // The cost goes in as a negative ticket change with no coins, so a price of 5 is a change of -5,
  // and the competition's name becomes the ledger row's detail.
  const WalletChange charge{player, -cost, 0, std::string(LedgerReasonName(LedgerReason::Entry)), "EnterComp.php",
                            requestId, at, name};
  auto charged = BRISK_TRY(ApplyWalletChange(db, charge));
  result.totals = charged.totals;
  // An unknown player is answered just like a closed competition.
  if (charged.outcome == WalletOutcome::UnknownPlayer) result.outcome = EntryOutcome::UnknownOrClosed;
  if (charged.outcome == WalletOutcome::Refused) result.outcome = EntryOutcome::NotEnoughTickets;
  if (charged.outcome != WalletOutcome::Changed) return result;
  BRISK_TRY(db.Run("INSERT INTO entries(competition_id, player_id, entered_at) VALUES ($1, $2, $3)", competition, player,
                   at));
  result.outcome = EntryOutcome::Recorded;
  return result;
}

}  // namespace brisk::server::rules
