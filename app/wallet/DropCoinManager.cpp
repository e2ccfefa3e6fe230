/*
 * Sends the coin drop's start and claim requests and turns the replies into CoinDropAnswer values.
 * Both requests open with the player's fields read in Awake, then go through Send, which settles
 * the operation's id, refreshes the totals and maps the kind of reply to an outcome. Awake
 * therefore has to run before the first request.
 */
#include "app/wallet/DropCoinManager.h"

#include "app/core/AppContext.h"
#include "app/core/MoneyRequest.h"
#include "app/core/ServerExchange.h"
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
  MoneyAnswer sent = co_await SendMoneyRequest(context_, path, std::move(form), operation.Current());
  // A lost answer leaves the id unsettled, so the next call's Current() sends the same id and a
  // drop the server did charge is not charged twice. Settling makes the following request count as
  // a new one.
  if (sent.Definite()) operation.Settle();
  // The text and the totals are read here because the reply has been moved into `answer` by now in
  // the sense of `sent`, see the next steps.
  wwwText = sent.reply.text;
  if (sent.reply.totals) ShowTotals();
  CoinDropAnswer answer;
  answer.reply = std::move(sent.reply);
  switch (sent.kind) {
    case MoneyAnswer::Kind::kNoAnswer:
      answer.outcome = Outcome::Lost;
      answer.message = std::string(NetworkErrorMessage(sent.errorText));
      break;
    case MoneyAnswer::Kind::kSessionRefused:
      // No message here: the game controller runs EndRefusedSession for this outcome.
      answer.outcome = Outcome::SessionRefused;
      break;
    case MoneyAnswer::Kind::kRefused:
      answer.outcome = Outcome::Refused;
      // A bare "Error" tells the player nothing, so the general line replaces it; other refusal
      // texts pass through unchanged.
      answer.message = answer.reply.text == "Error" ? std::string(kGeneralMessage) : answer.reply.text;
      break;
    case MoneyAnswer::Kind::kDone:
      answer.outcome = Outcome::Done;
      break;
  }
  co_return answer;
}

void DropCoinManager::ShowTotals() {
  const platform::SettingsStore& settings = context_.Settings();
  tickettotal = ParseTotal(settings.GetText(keys::TicketTotal));
  cointotal = ParseTotal(settings.GetText(keys::CoinTotal));
  if (CMS != nullptr) CMS->UpdateUI();
}

}  // namespace brisk::app::wallet
