#pragma once
// The wallet: the server's ticket and coin totals of each player, replaced whole by the phone's
// new totals, every change kept in the append-only ledger.

#include <string_view>

#include "server/Result.h"
#include "server/domain/Clock.h"
#include "server/store/Store.h"

namespace brisk::server {

class Wallet {
 public:
  Wallet(Store& store, const Clock& clock) : store_(store), clock_(clock) {}
  // Stores both totals when each is a decimal integer from 0 to 2147483647; false otherwise.
  // `script` names the script in the ledger.
  Result<bool> SetTotals(const Player& player, std::string_view tickets, std::string_view coins,
                         std::string_view script);

 private:
  Store& store_;
  const Clock& clock_;
};

}  // namespace brisk::server
