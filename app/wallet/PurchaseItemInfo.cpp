/*
 * Carries one offer from the press of Confirm to the row's return to rest. A press re-reads the
 * stored totals, then either shows the shortage or starts a routine that takes the shared gate,
 * sends the request under the purchase's id and moves the row on by the kind of answer. The gate's
 * hold is a local of that routine, so leaving it by whichever exit frees the other offers, whose
 * per-frame update reads the gate.
 */
#include "app/wallet/PurchaseItemInfo.h"

#include "app/core/AppContext.h"
#include "app/core/MoneyRequest.h"
#include "app/core/NotEnoughMessage.h"
#include "app/core/PlayerPreferences.h"
#include "app/core/SessionRefusal.h"
#include "app/core/SettingsKeys.h"
#include "app/core/Totals.h"
#include "app/core/Widgets.h"
#include "app/wallet/CurrencyManagerScript.h"
#include "app/wallet/PurchaseGate.h"
#include "engine/Application.h"
#include "engine/Button.h"
#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"

namespace brisk::app::wallet {
namespace {

// Does nothing for an unwired object or one without a Button, so callers need no check.
void SetPressable(engine::GameObject* buttonObject, bool pressable) {
  if (buttonObject == nullptr) return;
  if (auto* button = buttonObject->GetComponent<engine::Button>()) button->interactable = pressable;
}

}  // namespace

void PurchaseItemInfo::Start() {
  const platform::SettingsStore& settings = context_.Settings();
  UserID = settings.GetText(keys::UserID);
  Name = settings.GetText(keys::Name);
  Surname = settings.GetText(keys::Surname);
  Email = settings.GetText(keys::Email);
  if (engine::GameObject* manager = App().Find("Manager")) CMS = manager->GetComponent<CurrencyManagerScript>();
  ReadTotals();
  ShowState(PurchaseRowState::Convert);
}

// Polls the gate, so a row follows another offer's purchase without being told. The holder's own
// buttons stay pressable; a press on them meanwhile is stopped by the Busy check in convertItem().
void PurchaseItemInfo::Update() {
  const bool pressable = Gate == nullptr || !Gate->HeldByOther(this);
  SetPressable(ConvertButtonGB, pressable);
  SetPressable(ConfirmButtonGB, pressable);
}

void PurchaseItemInfo::ReadTotals() {
  tickettotal = ParseTotal(context_.Settings().GetText(keys::TicketTotal));
  cointotal = ParseTotal(context_.Settings().GetText(keys::CoinTotal));
}

void PurchaseItemInfo::ShowState(PurchaseRowState state) {
  state_ = state;
  const std::pair<engine::GameObject*, PurchaseRowState> row[] = {
      {ConvertButtonGB, PurchaseRowState::Convert}, {ConfirmButtonGB, PurchaseRowState::Confirm},
      {LoadingButtonGB, PurchaseRowState::Loading}, {DoneButtonGB, PurchaseRowState::Done},
      {ErrorButtonGB, PurchaseRowState::Error}};
  for (const auto& [button, shownIn] : row) {
    if (button != nullptr) button->SetActive(shownIn == state);
  }
}

void PurchaseItemInfo::convertItem() {
  // Another offer's purchase is under way; its totals are not stored yet.
  if (Gate != nullptr && Gate->Busy()) return;
  // Another offer may have stored new totals since this row last read them.
  ReadTotals();
  // A purchase whose answer was lost goes again whatever the phone's copy says; the server decides.
  if (cointotal < CoinPrice && !purchase_.Pending()) {
    // With a price of 100 and 60 coins the press ends here: the gate is not taken and no request
    // id is used.
    widgets::ShowStatus(ErrorText, NotEnoughMessage("Not Enough Coins", CoinPrice, cointotal));
    widgets::SetShown(EarnCoinsButton, true);
    StartCoroutine(ShowError());
    return;
  }
  StartCoroutine(UpdateCurrency(UserID, Email, OfferID));
}

engine::Routine<> PurchaseItemInfo::UpdateCurrency(std::string userid, std::string email, std::string offer) {
  namespace fields = protocol::fields;
  // Held until the row is back at rest, so that the totals stored below are the last word.
  PurchaseGate::Hold hold;
  if (Gate != nullptr) hold = Gate->Take(this);
  ShowState(PurchaseRowState::Loading);
  widgets::ShowStatus(ErrorText, "");
  protocol::UrlForm form;
  form.Add(std::string(fields::kUserID), std::move(userid))
      .Add(std::string(fields::kUserEmail), std::move(email))
      .Add(std::string(fields::kOffer), std::move(offer));
  const MoneyAnswer answer =
      co_await SendMoneyRequest(context_, protocol::endpoints::kExchangeTickets, std::move(form), purchase_.Current());
  // After a lost answer the id stays pending, which also lets the next press past the coin check
  // in convertItem().
  if (answer.Definite()) purchase_.Settle();
  wwwText = answer.reply.text;
  switch (answer.kind) {
    case MoneyAnswer::Kind::kSessionRefused:
      ShowState(PurchaseRowState::Error);
      // Unlike the other failures, this one leaves the row in Error.
      co_await EndRefusedSession(context_, ErrorText);
      co_return;
    case MoneyAnswer::Kind::kNoAnswer:
    case MoneyAnswer::Kind::kRefused:
      UpdateCM();
      widgets::ShowStatus(ErrorText, answer.Message());
      // Awaited, not started on its own, so the gate stays held until the Error state has passed.
      co_await ShowError();
      co_return;
    case MoneyAnswer::Kind::kDone:
      break;
  }
  ShowState(PurchaseRowState::Done);
  PlaySound(context_, engine::SoundEffect::kPurchase);
  co_await engine::WaitForSeconds{kResultSeconds};
  ShowState(PurchaseRowState::Convert);
  // The wallet display is refreshed once Done has been shown, still under the gate.
  UpdateCM();
}

engine::Routine<> PurchaseItemInfo::ShowError() {
  ShowState(PurchaseRowState::Error);
  co_await engine::WaitForSeconds{kResultSeconds};
  ShowState(PurchaseRowState::Convert);
}

void PurchaseItemInfo::UpdateCM() {
  if (CMS != nullptr) CMS->UpdateUI();
  ReadTotals();
}

}  // namespace brisk::app::wallet
