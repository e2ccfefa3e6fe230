/*
 * Performs one currency update exchange: builds the form, posts it, waits, and turns the outcome
 * into a result for the caller. Failures come back as text in the result and are logged here,
 * while an answer is logged and any totals it carries are put in the store.
 */
#include "app/wallet/CurrencyUpdate.h"

#include "app/core/AppContext.h"
#include "app/core/MoneyRequest.h"
#include "app/core/ServerExchange.h"
#include "app/core/SettingsKeys.h"
#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"

namespace brisk::app::wallet {

std::string_view CurrencyUpdateResult::ErrorMessage() const {
  return NetworkErrorMessage(errorText);
}

protocol::UrlForm CurrencyUpdateForm(const CurrencyUpdate& update, std::string token) {
  namespace fields = protocol::fields;
  protocol::UrlForm form;
  form.Add(std::string(fields::kUserID), update.userid)
      .Add(std::string(fields::kUserEmail), update.email)
      .Add(std::string(fields::kTickets), update.tickets)
      .Add(std::string(fields::kCoins), update.coins)
      .Add(std::string(fields::kToken), std::move(token));
  return form;
}

engine::Routine<CurrencyUpdateResult> ExchangeCurrency(AppContext& context, CurrencyUpdate update) {
  // The token is read when the routine runs, so the form carries the one stored at that moment.
  const protocol::UrlForm form = CurrencyUpdateForm(update, context.Settings().GetText(keys::Token));
  platform::HttpRequestPtr request =
      PostFormToServer(context, context.ServerUrl(protocol::endpoints::kUpdateCurrency), form);
  co_await engine::WaitFor(request);

  const platform::HttpOutcome& outcome = request->Outcome();
  CurrencyUpdateResult result;
  if (outcome.networkError) {
    result.errorText = outcome.errorText;
  } else if (outcome.httpError) {
    // An HTTP failure is reported by its status, so 500 gives "HTTP error 500"; the reply body is
    // not kept.
    result.errorText = "HTTP error " + std::to_string(outcome.status);
  } else {
    result.answered = true;
    result.reply = outcome.text;
    LogReply(context, result.reply);
    result.totals = protocol::MoneyReply::Read(result.reply).totals;
    // A reply without totals still counts as answered, but leaves the stored ones unchanged.
    if (result.totals) StoreServerTotals(context, *result.totals);
    co_return result;
  }
  context.Log().Log(result.errorText);
  co_return result;
}

}  // namespace brisk::app::wallet
