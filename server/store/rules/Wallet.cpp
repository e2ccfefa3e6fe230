#include "server/store/rules/Wallet.h"

#include <utility>

#include "server/store/rules/Ledger.h"

namespace brisk::server::rules {

Result<Ruling<bool>> SetTotals::operator()(SqlConnection& db) const {
  auto old = BRISK_TRY(db.OneRow(
      "SELECT tickets, coins FROM players WHERE id = $1 FOR UPDATE",
      [](const SqlRow& r) { return std::pair(r.Int(0), r.Int(1)); }, player));
  if (!old) return Refuse(false);
  const auto [oldTickets, oldCoins] = *old;
  BRISK_TRY(db.Run("UPDATE players SET tickets = $1, coins = $2 WHERE id = $3", tickets, coins, player));
  BRISK_TRY(AppendToLedger(db, LedgerEntry{0, player, oldTickets, oldCoins, tickets, coins, at, script}));
  return Keep(true);
}

}  // namespace brisk::server::rules
