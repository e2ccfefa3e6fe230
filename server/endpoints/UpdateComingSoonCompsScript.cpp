#include "protocol/FormFields.h"
#include "server/domain/Votes.h"
#include "server/endpoints/MoneyScripts.h"

namespace brisk::server {
namespace {

std::string VoteText(const VoteResult& result) {
  switch (result.outcome) {
    case VoteOutcome::Counted: return MoneyText(replies::kRecordUpdated, result.totals);
    case VoteOutcome::NoCoins: return MoneyText(replies::kNotEnoughCoins, result.totals);
    case VoteOutcome::UnknownName:
    case VoteOutcome::TotalTooHigh: break;
  }
  return MoneyText(replies::kError, result.totals);
}

}  // namespace

// The form names no player, so any valid session may vote; the vote is recorded against it, and
// the vote's coin is taken off that player's wallet in the same transaction.
ScriptReply UpdateComingSoonCompsScript(const UrlForm& form, const RequestContext&, GameServices& services) {
  namespace fields = protocol::fields;
  constexpr std::string_view kScript = "UpdateComingSoonComps.php";
  auto begun = BeginMoneyCall(services, form, kScript, NamedPlayer::BySession);
  if (auto* refused = std::get_if<ScriptReply>(&begun)) return std::move(*refused);
  const MoneyCall& call = std::get<MoneyCall>(begun);
  auto counted = services.votes.Vote(call.key, form.Get(fields::kComingSoonName), form.Get(fields::kVoteTotal), VoteText);
  if (!counted) return Fault(services, kScript, counted.ErrorText(), replies::kError);
  if (!*counted) return RefusalBeforeStore(call, replies::kError);
  return OnceText(call, **counted);
}

}  // namespace brisk::server
