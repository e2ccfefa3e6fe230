#include "server/store/SqlStore.h"

#include "server/store/rules/Wallet.h"

namespace brisk::server {

Result<bool> SqlStore::SetTotals(PlayerId id, std::int64_t tickets, std::int64_t coins, std::int64_t at,
                                 const std::string& script) {
  return Apply(rules::SetTotals{id, tickets, coins, at, script});
}

}  // namespace brisk::server
