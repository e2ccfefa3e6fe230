#pragma once
// The coin drops the server starts and pays: a drop's cost charged at its start, its prize paid once
// at its claim within the day's bounds.

#include <optional>
#include <string>

#include "server/Result.h"
#include "server/store/EarningRecords.h"
#include "server/store/SqlConnection.h"

namespace brisk::server::rules {

Result<std::optional<StoredCoinDrop>> FindCoinDrop(SqlConnection& db, const std::string& dropId);
// The player's latest drop that was started and never claimed.
Result<std::optional<StoredCoinDrop>> OpenCoinDrop(SqlConnection& db, PlayerId player);
// Pays `settle` (the player's open drop) when given, then charges the new drop's cost.
Result<CoinDropResult> StartCoinDrop(SqlConnection& db, const CoinDropStart& start,
                                     const std::optional<CoinDropClaim>& settle, const EarningLimits& limits);
Result<CoinDropResult> ClaimCoinDrop(SqlConnection& db, const CoinDropClaim& claim, const EarningLimits& limits);

}  // namespace brisk::server::rules
