#include "server/store/rules/Wallet.h"

#include <utility>

#include "server/store/rules/Ledger.h"

namespace brisk::server::rules {

Result<Ruling<bool>> SetTotals::operator()(SqlConnection& db) const {
  if (db.Dialect() == SqlDialect::Postgres) return InOneStatement(db);
  auto old = BRISK_TRY(db.OneRow(
      "SELECT tickets, coins FROM players WHERE id = $1 FOR UPDATE",
      [](const SqlRow& r) { return std::pair(r.Int(0), r.Int(1)); }, player));
  if (!old) return Refuse(false);
  const auto [oldTickets, oldCoins] = *old;
  BRISK_TRY(db.Run("UPDATE players SET tickets = $1, coins = $2 WHERE id = $3", tickets, coins, player));
  BRISK_TRY(AppendToLedger(db, LedgerEntry{0, player, oldTickets, oldCoins, tickets, coins, at, script}));
  return Keep(true);
}

Result<Ruling<bool>> SetTotals::InOneStatement(SqlConnection& db) const {
  const auto appended = BRISK_TRY(db.ChangedRows(
      "WITH old AS (SELECT id, tickets, coins FROM players WHERE id = $1 FOR UPDATE), "
      "changed AS (UPDATE players p SET tickets = $2, coins = $3 FROM old WHERE p.id = old.id RETURNING p.id) "
      "INSERT INTO wallet_ledger(player_id, old_tickets, old_coins, new_tickets, new_coins, changed_at, script) "
      "SELECT old.id, old.tickets, old.coins, $2, $3, $4, $5 FROM old JOIN changed ON changed.id = old.id",
      player, tickets, coins, at, script));
  return appended == 1 ? Keep(true) : Refuse(false);
}

}  // namespace brisk::server::rules
