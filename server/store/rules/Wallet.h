#pragma once
// The wallet's rules: every change of a player's totals is one conditional update with its ledger
// row, checked against the totals the change before it left.

#include <optional>

#include "server/Result.h"
#include "server/store/EarningRecords.h"
#include "server/store/SqlConnection.h"

namespace brisk::server::rules {

// The player's totals; nullopt for an unknown player.
Result<std::optional<WalletTotals>> ReadTotals(SqlConnection& db, PlayerId player);
// Adds the change to the totals and appends its ledger row, or refuses it whole when a total
// would leave 0..2147483647. A change of nothing writes no row.
Result<WalletResult> ApplyWalletChange(SqlConnection& db, const WalletChange& change);

}  // namespace brisk::server::rules
