#pragma once
// The wallet ledger: every change of a player's totals, appended in the change's transaction.

#include <vector>

#include "server/Result.h"
#include "server/store/Records.h"
#include "server/store/SqlConnection.h"

namespace brisk::server::rules {

// Appends `entry` (its id is the database's to give).
Status AppendToLedger(SqlConnection& db, const LedgerEntry& entry);

// The ledger of `player`, oldest first.
Result<std::vector<LedgerEntry>> LedgerOf(SqlConnection& db, PlayerId player);
// A page of the ledger of `player`, newest first: at most `limit` rows with an id below `beforeId`.
Result<std::vector<LedgerEntry>> LedgerPage(SqlConnection& db, PlayerId player, std::int64_t beforeId,
                                            std::int64_t limit);

}  // namespace brisk::server::rules
