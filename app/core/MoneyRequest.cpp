#include "app/core/MoneyRequest.h"

#include "app/core/AppContext.h"
#include "app/core/ServerExchange.h"
#include "app/core/SessionRefusal.h"
#include "app/core/SettingsKeys.h"
#include "protocol/FormFields.h"

namespace brisk::app {
namespace {

// Every answer of a script that acted ends with the totals, so text that is neither a refusal nor
// carries them (an empty body, a cut one, a page of something else) is no answer: the server may
// or may not have acted, and the resend under the same id finds out.
MoneyAnswer::Kind KindOf(const protocol::MoneyReply& reply) {
  if (IsSessionRefused(reply.text)) return MoneyAnswer::Kind::kSessionRefused;
  if (reply.IsRefusal()) return MoneyAnswer::Kind::kRefused;
  return reply.totals ? MoneyAnswer::Kind::kDone : MoneyAnswer::Kind::kNoAnswer;
}

}  // namespace

std::string MoneyAnswer::Message() const {
  if (kind == Kind::kNoAnswer) return std::string(NetworkErrorMessage(errorText));
  // A bare "Error" names no reason the player could act on.
  if (kind != Kind::kDone && reply.text.starts_with("Error: ")) return reply.text;
  return kind == Kind::kDone ? std::string{} : std::string(kGeneralMessage);
}

void StoreServerTotals(AppContext& context, const protocol::WalletTotals& totals) {
  context.Settings().SetText(keys::TicketTotal, std::to_string(totals.tickets));
  context.Settings().SetText(keys::CoinTotal, std::to_string(totals.coins));
}

engine::Routine<MoneyAnswer> SendMoneyRequest(AppContext& context, std::string_view endpoint, protocol::UrlForm form,
                                              std::string requestId) {
  namespace fields = protocol::fields;
  form.Add(std::string(fields::kRequestId), std::move(requestId))
      .Add(std::string(fields::kToken), context.Settings().GetText(keys::Token));
  platform::HttpRequestPtr request = PostFormToServer(context, context.ServerUrl(endpoint), form);
  co_await engine::WaitFor(request);

  const platform::HttpOutcome& outcome = request->Outcome();
  MoneyAnswer answer;
  if (outcome.networkError || outcome.httpError) {
    answer.errorText = outcome.networkError ? outcome.errorText : "HTTP error " + std::to_string(outcome.status);
    context.Log().Log(answer.errorText);
    co_return answer;
  }
  LogReply(context, outcome.text);
  answer.reply = protocol::MoneyReply::Read(outcome.text);
  answer.kind = KindOf(answer.reply);
  if (answer.reply.totals) StoreServerTotals(context, *answer.reply.totals);
  co_return answer;
}

}  // namespace brisk::app
