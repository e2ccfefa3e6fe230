/*
 * Turns claimed steps into coins in one pass. A named ad view is redeemed first; then the claim is
 * cut down to what the walking pace and the day's bound allow, recorded in step_claims, and paid
 * through ApplyWalletChange. The new row feeds the next claim, which reads its time and paid steps
 * for the same two bounds.
 */
#include "server/store/rules/StepClaims.h"

#include <algorithm>
#include <string>

#include "rules/StepClaimRules.h"
#include "server/store/LedgerReason.h"
#include "server/store/rules/AdViews.h"
#include "server/store/rules/Wallet.h"

namespace brisk::server::rules {

Result<StepClaimResult> ClaimSteps(SqlConnection& db, const StepClaim& claim, const EarningLimits& limits) {
  StepClaimResult result;
  const bool withAd = !claim.viewId.empty();
  if (withAd) {
    auto view = BRISK_TRY(RedeemBonusView(db, claim.viewId, claim.player, claim.sessionHash, AdPurpose::Steps, claim.at));
    result.view = view;
  }
  // Without an ad result.view keeps its default, so that default decides whether such a claim is
  // paid.
  if (result.view == BonusViewOutcome::Redeemed) {
    // Claims that paid nothing are left out, so a claim below the minimum does not restart the
    // pace clock and its walking time still counts later. Over no rows max gives one NULL row,
    // hence an optional inside the optional from OneRow.
    auto last = BRISK_TRY(db.OneRow("SELECT max(claimed_at) FROM step_claims WHERE player_id = $1 AND steps_paid > 0",
                                     [](const SqlRow& r) { return r.IsNull(0) ? std::optional<std::int64_t>() : r.Int(0); },
                                     claim.player));
    auto today = BRISK_TRY(db.OneRow("SELECT coalesce(sum(steps_paid), 0) FROM step_claims "
                                      "WHERE player_id = $1 AND claimed_day = $2",
                                      [](const SqlRow& r) { return r.Int(0); }, claim.player, claim.day));
    const std::int64_t since = last && *last ? **last : claim.createdAt;
    // A pace of 0 bounds nothing: a demo's walker is simulated and walks as fast as its script.
    const std::int64_t byPace = limits.stepsPerMinute > 0
                                    ? limits.stepsPerMinute * std::max<std::int64_t>(0, claim.at - since) / 60
                                    : claim.steps;
    const std::int64_t byDay = std::max<std::int64_t>(0, limits.stepsPerDay - today.value_or(0));
    // At 100 steps a minute, 90 seconds allow 100 * 90 / 60 = 150; of 500 claimed steps with 1000
    // left in the day, 150 are paid and the limit is Pace. Equal bounds also report Pace.
    result.paidSteps = std::min({claim.steps, byPace, byDay});
    if (result.paidSteps < claim.steps) result.limit = byDay < byPace ? EarningLimit::Day : EarningLimit::Pace;
    // Runs after the limit is set, so a claim cut to nothing still tells which bound cut it.
    if (result.paidSteps < ::brisk::rules::kMinimumClaimSteps) result.paidSteps = 0;
    result.paidCoins = ::brisk::rules::CoinsForSteps(result.paidSteps, withAd);
    BRISK_TRY(db.Run("INSERT INTO step_claims(player_id, claimed_at, claimed_day, steps_asked, steps_paid, coins_paid) "
                     "VALUES ($1, $2, $3, $4, $5, $6)",
                     claim.player, claim.at, claim.day, claim.steps, result.paidSteps, result.paidCoins));
  }
  const WalletChange pay{claim.player, 0, result.paidCoins, std::string(LedgerReasonName(LedgerReason::StepClaim)),
                         "ClaimSteps.php", claim.requestId, claim.at, std::to_string(result.paidSteps)};
  auto paid = BRISK_TRY(ApplyWalletChange(db, pay));
  // The step row may already be written here, so this is an error and not an outcome a caller
  // could keep.
  if (paid.outcome != WalletOutcome::Changed) return Error{"the claim's coins do not fit the wallet"};
  result.totals = paid.totals;
  return result;
}

}  // namespace brisk::server::rules
