/*
 * Appends wallet changes to the ledger and reads them back per player, whole or in pages. Ids
 * serve as the time order: the full listing ascends by id and the pages descend.
 */
#include "server/store/rules/Ledger.h"

namespace brisk::server::rules {

Status AppendToLedger(SqlConnection& db, const LedgerEntry& entry) {
  // An empty detail is stored as NULL, and ReadLedgerEntry turns it back into an empty string.
  return db.Run(
      "INSERT INTO wallet_ledger(player_id, old_tickets, old_coins, new_tickets, new_coins, changed_at, script, reason, "
      "request_id, detail) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10)",
      entry.player, entry.oldTickets, entry.oldCoins, entry.newTickets, entry.newCoins, entry.changedAt, entry.script,
      entry.reason, entry.requestId, entry.detail.empty() ? SqlValue(SqlNull{}) : SqlValue(entry.detail));
}

namespace {

// The column order here must match the positions in ReadLedgerEntry.
#define BRISK_SELECT_LEDGER                                                                                   \
  "SELECT id, player_id, old_tickets, old_coins, new_tickets, new_coins, changed_at, script, reason, request_id, detail " \
  "FROM wallet_ledger "

LedgerEntry ReadLedgerEntry(const SqlRow& r) {
  return LedgerEntry{r.Int(0), r.Int(1), r.Int(2), r.Int(3), r.Int(4), r.Int(5), r.Int(6), r.Text(7), r.Text(8), r.Text(9),
                     r.IsNull(10) ? std::string() : r.Text(10)};
}

}  // namespace

Result<std::vector<LedgerEntry>> LedgerOf(SqlConnection& db, PlayerId player) {
  return db.AllRows(BRISK_SELECT_LEDGER "WHERE player_id = $1 ORDER BY id", ReadLedgerEntry, player);
}

// To go on, pass the lowest id of the last page as `beforeId`: after 9, 8, 7 with a limit of 3, a
// `beforeId` of 7 gives at most the next three below it, with no row repeated even if new ones
// were appended.
Result<std::vector<LedgerEntry>> LedgerPage(SqlConnection& db, PlayerId player, std::int64_t beforeId,
                                            std::int64_t limit) {
  return db.AllRows(BRISK_SELECT_LEDGER "WHERE player_id = $1 AND id < $2 ORDER BY id DESC LIMIT $3", ReadLedgerEntry,
                    player, beforeId, limit);
}

}  // namespace brisk::server::rules
