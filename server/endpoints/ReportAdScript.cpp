#include "protocol/FormFields.h"
#include "server/domain/HouseAds.h"
#include "server/domain/SessionTokens.h"
#include "server/endpoints/MoneyScripts.h"

namespace brisk::server {
namespace {

std::string AdViewText(const AdViewResult& result) {
  switch (result.outcome) {
    case AdViewOutcome::Recorded: return MoneyText(replies::kRecordUpdated, result.totals);
    case AdViewOutcome::Paid: {
      auto reply = protocol::StartMoneyReply(replies::kRecordUpdated);
      reply.Add(tags::kPaidCoins, std::to_string(result.paidCoins));
      return protocol::WithTotals(std::move(reply), result.totals);
    }
    case AdViewOutcome::UnknownView: return MoneyText(replies::kUnknownView, result.totals);
    case AdViewOutcome::TooSoon: return MoneyText(replies::kViewTooShort, result.totals);
    case AdViewOutcome::AlreadyEnded: return MoneyText(replies::kViewUsed, result.totals);
  }
  return MoneyText(replies::kError, result.totals);
}

// "started": the view the server issues to this session, for what the app says it will redeem.
// No request id: issuing a view moves no value, and a repeat only issues another.
ScriptReply StartView(const UrlForm& form, GameServices& services, std::string_view script) {
  namespace fields = protocol::fields;
  const auto acting = ActingPlayer(services, form, fields::kUserID, fields::kUserEmail);
  if (acting.Failed()) return Fault(services, script, acting.ErrorText(), replies::kError);
  if (acting.IsNotFound()) return std::string(replies::kSessionRefused);
  const std::string purpose(form.Find(fields::kAdPurpose).value_or("coins"));
  auto view = services.ads.StartView(acting.Record().id, SessionTokenHash(form.Get(fields::kToken)),
                                     form.Get(fields::kCreative), purpose);
  if (!view) return Fault(services, script, view.ErrorText(), replies::kError);
  const WalletTotals totals = TotalsOf(acting.Record());
  if (!*view) return MoneyText(replies::kError, totals);
  // It moves nothing, but it answers like the reports that do, the totals last.
  auto reply = protocol::StartMoneyReply(replies::kRecordUpdated);
  reply.Add(tags::kViewID, **view);
  return protocol::WithTotals(std::move(reply), totals);
}

}  // namespace

// The report of a shown rewarded ad: counted for the operator, and the only way an ad pays. A
// view's end names the view its "started" was answered with; a "coins" view watched to the end
// pays its reward once.
ScriptReply ReportAdScript(const UrlForm& form, const RequestContext&, GameServices& services) {
  namespace fields = protocol::fields;
  constexpr std::string_view kScript = "ReportAd.php";
  const std::string_view result = form.Get(fields::kAdResult);
  if (result == kAdResults[0]) return StartView(form, services, kScript);
  auto begun = BeginMoneyCall(services, form, kScript);
  if (auto* refused = std::get_if<ScriptReply>(&begun)) return std::move(*refused);
  const MoneyCall& call = std::get<MoneyCall>(begun);
  auto ended = services.ads.EndView(call.key, call.sessionHash, form.Get(fields::kView), result, AdViewText);
  if (!ended) return Fault(services, kScript, ended.ErrorText(), replies::kError);
  if (!*ended) return RefusalBeforeStore(call, replies::kError);
  return OnceText(call, **ended);
}

}  // namespace brisk::server
