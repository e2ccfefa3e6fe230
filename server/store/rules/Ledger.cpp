#include "server/store/rules/Ledger.h"

namespace brisk::server::rules {

Status AppendToLedger(SqlConnection& db, const LedgerEntry& entry) {
  return db.Run(
      "INSERT INTO wallet_ledger(player_id, old_tickets, old_coins, new_tickets, new_coins, changed_at, script, reason, "
      "request_id) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9)",
      entry.player, entry.oldTickets, entry.oldCoins, entry.newTickets, entry.newCoins, entry.changedAt, entry.script,
      entry.reason, entry.requestId);
}

}  // namespace brisk::server::rules
