#pragma once
// The operator's audit: every wallet recomputed from its ledger.

#include <vector>

#include "server/Result.h"
#include "server/store/EarningRecords.h"
#include "server/store/SqlConnection.h"

namespace brisk::server::rules {

// Each wallet that differs from the sum of its rows, each row that does not start where the one
// before it ended, and each row whose reason is not on the list.
Result<std::vector<AuditFinding>> AuditLedger(SqlConnection& db);

}  // namespace brisk::server::rules
