/*
 * Answers a claim for walked steps. BeginMoneyCall settles the player and the request key, the
 * wallet has the store decide the payment, and StepClaimText words the outcome as the reply kept
 * for that key. A repeated request id therefore gets stored text, not a newly worded one.
 */
#include "protocol/FormFields.h"
#include "server/domain/Wallet.h"
#include "server/endpoints/MoneyScripts.h"

namespace brisk::server {
namespace {

// An empty result means the view gives no reason to refuse.
std::string_view RefusalOf(BonusViewOutcome view) {
  switch (view) {
    case BonusViewOutcome::Unknown: return replies::kUnknownView;
    case BonusViewOutcome::NotFinished: return replies::kViewTooShort;
    case BonusViewOutcome::Used: return replies::kViewUsed;
    case BonusViewOutcome::Redeemed: break;
  }
  return {};
}

std::string StepClaimText(const StepClaimResult& result) {
  // A refused view ends the reply here, with the totals but no paid steps or coins.
  if (result.view != BonusViewOutcome::Redeemed) return MoneyText(RefusalOf(result.view), result.totals);
  auto reply = protocol::StartMoneyReply(replies::kRecordUpdated);
  reply.Add(tags::kPaidSteps, std::to_string(result.paidSteps)).Add(tags::kPaidCoins, std::to_string(result.paidCoins));
  // With neither limit reached no tag is added; its absence says the claim was not cut.
  if (result.limit == EarningLimit::Pace) reply.Add(tags::kLimited, replies::kLimitedByPace);
  if (result.limit == EarningLimit::Day) reply.Add(tags::kLimited, replies::kLimitedByDay);
  return protocol::WithTotals(std::move(reply), result.totals);
}

}  // namespace

// Pays the steps a phone claims, as far as a walker could have walked them since the last claim.
ScriptReply ClaimStepsScript(const UrlForm& form, const RequestContext&, GameServices& services) {
  namespace fields = protocol::fields;
  constexpr std::string_view kScript = "ClaimSteps.php";
  auto begun = BeginMoneyCall(services, form, kScript);
  if (auto* refused = std::get_if<ScriptReply>(&begun)) return std::move(*refused);
  const MoneyCall& call = std::get<MoneyCall>(begun);
  auto once = services.wallet.ClaimSteps(call.key, call.player, call.sessionHash, form.Get(fields::kSteps),
                                         form.Get(fields::kView), StepClaimText);
  if (!once) return Fault(services, kScript, once.ErrorText(), replies::kError);
  // The wallet returned no reply, so the count was unreadable or below the minimum and nothing
  // reached the store.
  if (!*once) return RefusalBeforeStore(call, replies::kTooFewSteps);
  return OnceText(call, **once);
}

}  // namespace brisk::server
