/*
 * Parses both totals before calling the store, so one malformed total means neither is written.
 * The store also gets the time and the script name.
 */
#include "server/domain/Wallet.h"

#include "server/domain/TextRules.h"

namespace brisk::server {

Result<bool> Wallet::SetTotals(const Player& player, std::string_view tickets, std::string_view coins,
                               std::string_view script) {
  const auto newTickets = ParseTotal(tickets);
  const auto newCoins = ParseTotal(coins);
  if (!newTickets || !newCoins) return false;
  return store_.SetTotals(player.id, *newTickets, *newCoins, clock_.Now(), std::string(script));
}

}  // namespace brisk::server
