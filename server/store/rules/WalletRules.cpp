/*
 * Holds the wallet's read and change functions together with the step claim that pays through
 * them. ApplyWalletChange updates both totals in one bounded statement and appends the matching
 * ledger row. ClaimSteps redeems an ad view if one is named, bounds the steps by pace and by day,
 * stores the claim and then hands its coins to ApplyWalletChange. All of it runs on the connection
 * passed in, and nothing here begins or commits a transaction.
 */
#include <algorithm>

#include "rules/StepClaimRules.h"
#include "server/store/LedgerReason.h"
#include "server/store/rules/Ledger.h"
#include "server/store/rules/LedgerRules.h"

namespace brisk::server::rules {
namespace {

WalletTotals ReadWalletTotals(const SqlRow& r) { return WalletTotals{r.Int(0), r.Int(1)}; }

Status AppendLedgerRow(SqlConnection& db, const WalletChange& change, const WalletTotals& after) {
  // The UPDATE returns only the new totals, so the old ones are found by subtraction: 30 coins
  // after a change of +5 means 25 before.
  return AppendToLedger(db, LedgerEntry{0, change.player, after.tickets - change.tickets, after.coins - change.coins,
                                        after.tickets, after.coins, change.at, change.script, change.reason,
                                        change.requestId});
}

}  // namespace

Result<std::optional<WalletTotals>> ReadTotals(SqlConnection& db, PlayerId player) {
  return db.OneRow("SELECT tickets, coins FROM players WHERE id = $1", ReadWalletTotals, player);
}

Result<WalletResult> ApplyWalletChange(SqlConnection& db, const WalletChange& change) {
  // A change of nothing skips the UPDATE and the ledger, and goes on to the read below, which
  // still finds an unknown player.
  if (change.tickets != 0 || change.coins != 0) {
    // One statement checks and changes, so concurrent changes of one player queue on its row and
    // each is checked against the totals the one before it left.
    auto after = BRISK_TRY(db.OneRow("UPDATE players SET tickets = tickets + $2, coins = coins + $3 "
                                      "WHERE id = $1 AND tickets + $2 BETWEEN 0 AND 2147483647 "
                                      "AND coins + $3 BETWEEN 0 AND 2147483647 RETURNING tickets, coins",
                                      ReadWalletTotals, change.player, change.tickets, change.coins));
    // A row came back only if the player exists and both totals stayed within bounds; a change
    // that fits for tickets but not for coins alters neither.
    if (after) {
      BRISK_TRY(AppendLedgerRow(db, change, *after));
      return WalletResult{WalletOutcome::Changed, *after};
    }
  }
  auto now = BRISK_TRY(ReadTotals(db, change.player));
  if (!now) return WalletResult{WalletOutcome::UnknownPlayer, {}};
  // Reaching this point with a known player means either nothing was asked or the bounds refused
  // it; this flag picks between the two.
  const bool nothingToDo = change.tickets == 0 && change.coins == 0;
  return WalletResult{nothingToDo ? WalletOutcome::Changed : WalletOutcome::Refused, *now};
}

Result<StepClaimResult> ClaimSteps(SqlConnection& db, const StepClaim& claim, const EarningLimits& limits) {
  StepClaimResult result;
  const bool withAd = !claim.viewId.empty();
  if (withAd) {
    auto view = BRISK_TRY(RedeemBonusView(db, claim.viewId, claim.player, claim.sessionHash, AdPurpose::Steps, claim.at));
    result.view = view;
  }
  // A view that could not be redeemed skips the bounds and the step_claims row, but the claim
  // still goes through the wallet call, which supplies the totals.
  if (result.view == BonusViewOutcome::Redeemed) {
    // Only paid claims move the starting point of the pace. A player without one gives a NULL
    // maximum, read as an empty inner optional.
    auto last = BRISK_TRY(db.OneRow("SELECT max(claimed_at) FROM step_claims WHERE player_id = $1 AND steps_paid > 0",
                                     [](const SqlRow& r) { return r.IsNull(0) ? std::optional<std::int64_t>() : r.Int(0); },
                                     claim.player));
    auto today = BRISK_TRY(db.OneRow("SELECT coalesce(sum(steps_paid), 0) FROM step_claims "
                                      "WHERE player_id = $1 AND claimed_day = $2",
                                      [](const SqlRow& r) { return r.Int(0); }, claim.player, claim.day));
    // The outer optional is the row and the inner one its value; with either empty, the pace is
    // counted from claim.createdAt.
    const std::int64_t since = last && *last ? **last : claim.createdAt;
    // A pace of 0 bounds nothing: a demo's walker is simulated and walks as fast as its script.
    const std::int64_t byPace = limits.stepsPerMinute > 0
                                    ? limits.stepsPerMinute * std::max<std::int64_t>(0, claim.at - since) / 60
                                    : claim.steps;
    // The day may already hold more than the bound, for example 1200 paid against a bound of 1000;
    // the floor makes that 0 rather than -200.
    const std::int64_t byDay = std::max<std::int64_t>(0, limits.stepsPerDay - today.value_or(0));
    // The smallest of the three wins. At 120 steps a minute, 30 seconds allow 120 * 30 / 60 = 60
    // steps; multiplying before dividing keeps the part of a minute that 30 / 60 would drop.
    result.paidSteps = std::min({claim.steps, byPace, byDay});
    if (result.paidSteps < claim.steps) result.limit = byDay < byPace ? EarningLimit::Day : EarningLimit::Pace;
    // A remainder under the minimum is paid as 0, while the limit found above stays in the result.
    if (result.paidSteps < ::brisk::rules::kMinimumClaimSteps) result.paidSteps = 0;
    result.paidCoins = ::brisk::rules::CoinsForSteps(result.paidSteps, withAd);
    // Written even when nothing is paid, with the steps asked beside the steps paid. A zero row
    // adds nothing to the day's sum and is skipped by the pace query.
    BRISK_TRY(db.Run("INSERT INTO step_claims(player_id, claimed_at, claimed_day, steps_asked, steps_paid, coins_paid) "
                     "VALUES ($1, $2, $3, $4, $5, $6)",
                     claim.player, claim.at, claim.day, claim.steps, result.paidSteps, result.paidCoins));
  }
  const WalletChange pay{claim.player, 0, result.paidCoins, std::string(LedgerReasonName(LedgerReason::StepClaim)),
                         "ClaimSteps.php", claim.requestId, claim.at};
  auto paid = BRISK_TRY(ApplyWalletChange(db, pay));
  // An unknown player ends here as well as coins that would exceed the bound. Any step row is
  // already inserted by then, so the claim fails as a whole.
  if (paid.outcome != WalletOutcome::Changed) return Error{"the claim's coins do not fit the wallet"};
  result.totals = paid.totals;
  return result;
}

}  // namespace brisk::server::rules
