/*
 * Reads and changes a player's ticket and coin totals. A change goes through one bounded UPDATE,
 * and the totals it returns go straight into the ledger row, so both describe the same moment.
 * Only when no row was updated are the totals read again, to find out why.
 */
#include "server/store/rules/Wallet.h"

#include "server/store/rules/Ledger.h"

namespace brisk::server::rules {
namespace {

WalletTotals ReadWalletTotals(const SqlRow& r) { return WalletTotals{r.Int(0), r.Int(1)}; }

Status AppendLedgerRow(SqlConnection& db, const WalletChange& change, const WalletTotals& after) {
  // The totals before the change are worked back from those after it: 7 tickets left by a change
  // of -5 were 12 before. No extra read is needed, and none could see another change in between.
  return AppendToLedger(db, LedgerEntry{0, change.player, after.tickets - change.tickets, after.coins - change.coins,
                                        after.tickets, after.coins, change.at, change.script, change.reason,
                                        change.requestId, change.detail});
}

}  // namespace

Result<std::optional<WalletTotals>> ReadTotals(SqlConnection& db, PlayerId player) {
  return db.OneRow("SELECT tickets, coins FROM players WHERE id = $1", ReadWalletTotals, player);
}

Result<WalletResult> ApplyWalletChange(SqlConnection& db, const WalletChange& change) {
  if (change.tickets != 0 || change.coins != 0) {
    // One statement checks and changes, so concurrent changes of one player queue on its row and
    // each is checked against the totals the one before it left.
    auto after = BRISK_TRY(db.OneRow("UPDATE players SET tickets = tickets + $2, coins = coins + $3 "
                                      "WHERE id = $1 AND tickets + $2 BETWEEN 0 AND 2147483647 "
                                      "AND coins + $3 BETWEEN 0 AND 2147483647 RETURNING tickets, coins",
                                      ReadWalletTotals, change.player, change.tickets, change.coins));
    if (after) {
      BRISK_TRY(AppendLedgerRow(db, change, *after));
      return WalletResult{WalletOutcome::Changed, *after};
    }
  }
  auto now = BRISK_TRY(ReadTotals(db, change.player));
  // The UPDATE matches no row both for an unknown player and for a total out of bounds; this read
  // tells them apart.
  if (!now) return WalletResult{WalletOutcome::UnknownPlayer, {}};
  const bool nothingToDo = change.tickets == 0 && change.coins == 0;
  // A change of 0 and 0 skipped the UPDATE and counts as Changed, so callers paying nothing still
  // get the current totals.
  return WalletResult{nothingToDo ? WalletOutcome::Changed : WalletOutcome::Refused, *now};
}

}  // namespace brisk::server::rules
