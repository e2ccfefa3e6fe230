#pragma once
// The rewarded-ad views the server issues, times and redeems: each pays once, for the session it
// was issued to.

#include <string>

#include "server/Result.h"
#include "server/store/EarningRecords.h"
#include "server/store/SqlConnection.h"

namespace brisk::server::rules {

// Issues a view of an active rewarded creative and counts its "started"; false for an unknown one.
Result<bool> StartAdView(SqlConnection& db, const AdViewStart& view);
// Ends a view of the session and counts its result; a "coins" view watched to the end is paid.
Result<AdViewResult> EndAdView(SqlConnection& db, const AdViewEnd& end);
// Marks the session's finished, unused view of `purpose` used; why not when it cannot be.
Result<BonusViewOutcome> RedeemBonusView(SqlConnection& db, const std::string& viewId, PlayerId player,
                                         const std::string& sessionHash, AdPurpose purpose, std::int64_t at);

}  // namespace brisk::server::rules
