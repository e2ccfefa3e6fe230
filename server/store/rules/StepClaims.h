#pragma once
// A step claim, paid within the walking pace since the player's last paid claim and within the
// day's bound, with the ad bonus for a redeemed view.


#include "server/Result.h"
#include "server/store/EarningRecords.h"
#include "server/store/SqlConnection.h"

namespace brisk::server::rules {

Result<StepClaimResult> ClaimSteps(SqlConnection& db, const StepClaim& claim, const EarningLimits& limits);

}  // namespace brisk::server::rules
