#pragma once
// The wallet ledger: every change of a player's totals, appended in the change's transaction.

#include "server/Result.h"
#include "server/store/Records.h"
#include "server/store/SqlConnection.h"

namespace brisk::server::rules {

// Appends `entry` (its id is the database's to give).
Status AppendToLedger(SqlConnection& db, const LedgerEntry& entry);

}  // namespace brisk::server::rules
