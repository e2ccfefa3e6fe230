#include "server/store/rules/Wallet.h"

#include <utility>

#include "server/store/rules/Ledger.h"

namespace brisk::server::rules {

Result<Ruling<bool>> SetTotals::operator()(SqlConnection& db) const {
  auto old = db.OneRow(
      "SELECT tickets, coins FROM players WHERE id = $1 FOR UPDATE",
      [](const SqlRow& r) { return std::pair(r.Int(0), r.Int(1)); }, player);
  if (!old) return Error{old.ErrorText()};
  if (!*old) return Refuse(false);
  const auto [oldTickets, oldCoins] = **old;
  if (auto s = db.Run("UPDATE players SET tickets = $1, coins = $2 WHERE id = $3", tickets, coins, player); !s) {
    return Error{s.ErrorText()};
  }
  if (auto s = AppendToLedger(db, LedgerEntry{0, player, oldTickets, oldCoins, tickets, coins, at, script}); !s) {
    return Error{s.ErrorText()};
  }
  return Keep(true);
}

}  // namespace brisk::server::rules
