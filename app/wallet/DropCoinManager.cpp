#include "app/wallet/DropCoinManager.h"

#include "app/core/AppContext.h"
#include "app/core/ServerExchange.h"
#include "app/core/SessionRefusal.h"
#include "app/core/SettingsKeys.h"
#include "app/core/Totals.h"
#include "app/wallet/CurrencyManagerScript.h"
#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"

namespace brisk::app::wallet {

namespace fields = protocol::fields;
using Outcome = CoinDropAnswer::Outcome;

void DropCoinManager::Awake() {
  const platform::SettingsStore& settings = context_.Settings();
  UserID = settings.GetText(keys::UserID);
  Name = settings.GetText(keys::Name);
  Surname = settings.GetText(keys::Surname);
  Email = settings.GetText(keys::Email);
  tickettotal = ParseTotal(settings.GetText(keys::TicketTotal));
  cointotal = ParseTotal(settings.GetText(keys::CoinTotal));
}

protocol::UrlForm DropCoinManager::PlayerForm() const {
  protocol::UrlForm form;
  form.Add(std::string(fields::kUserID), UserID).Add(std::string(fields::kUserEmail), Email);
  return form;
}

engine::Routine<CoinDropAnswer> DropCoinManager::StartCoinDrop() {
  co_return co_await Send(protocol::endpoints::kStartCoinDrop, PlayerForm(), startOperation_);
}

engine::Routine<CoinDropAnswer> DropCoinManager::ClaimCoinDrop(std::string drop, std::int32_t releaseX,
                                                               std::string view) {
  protocol::UrlForm form = PlayerForm();
  form.Add(std::string(fields::kDrop), std::move(drop))
      .Add(std::string(fields::kRelease), std::to_string(releaseX))
      .Add(std::string(fields::kView), std::move(view));
  co_return co_await Send(protocol::endpoints::kClaimCoinDrop, std::move(form), claimOperation_);
}

engine::Routine<CoinDropAnswer> DropCoinManager::Send(std::string_view path, protocol::UrlForm form,
                                                      OperationId& operation) {
  form.Add(std::string(fields::kRequestId), operation.Current())
      .Add(std::string(fields::kToken), context_.Settings().GetText(keys::Token));
  platform::HttpRequestPtr request = PostFormToServer(context_, context_.ServerUrl(path), form);
  co_await engine::WaitFor(request);

  const platform::HttpOutcome& outcome = request->Outcome();
  if (!AnswerArrived(context_, outcome, nullptr, OnNetworkError::LogOnly)) {
    co_return CoinDropAnswer{Outcome::Lost, std::string(NetworkErrorMessage(outcome)), {}};
  }
  // An error page or an empty text is no answer: the server may or may not have acted, so the
  // next press asks again under the same id.
  if (outcome.httpError || outcome.text.empty()) {
    context_.Log().Log(outcome.httpError ? "HTTP error " + std::to_string(outcome.status) : "Empty reply");
    co_return CoinDropAnswer{Outcome::Lost, std::string(kGeneralMessage), {}};
  }
  operation.Settle();
  co_return Read(outcome.text);
}

CoinDropAnswer DropCoinManager::Read(const std::string& text) {
  wwwText = text;
  LogReply(context_, wwwText);
  CoinDropAnswer answer;
  answer.reply = protocol::MoneyReply::Read(wwwText);
  if (answer.reply.totals) StoreTotals(*answer.reply.totals);
  if (IsSessionRefused(answer.reply.text)) {
    answer.outcome = Outcome::SessionRefused;
  } else if (answer.reply.IsRefusal()) {
    answer.outcome = Outcome::Refused;
    answer.message = answer.reply.text;
  } else if (!answer.reply.totals) {
    // Not a reply of this script: nothing the player could act on.
    answer.outcome = Outcome::Refused;
    answer.message = std::string(kGeneralMessage);
  } else {
    answer.outcome = Outcome::Done;
  }
  return answer;
}

void DropCoinManager::StoreTotals(const protocol::WalletTotals& totals) {
  platform::SettingsStore& settings = context_.Settings();
  settings.SetText(keys::TicketTotal, std::to_string(totals.tickets));
  settings.SetText(keys::CoinTotal, std::to_string(totals.coins));
  tickettotal = ParseTotal(settings.GetText(keys::TicketTotal));
  cointotal = ParseTotal(settings.GetText(keys::CoinTotal));
  if (CMS != nullptr) CMS->UpdateUI();
}

}  // namespace brisk::app::wallet
