/*
 * Takes one offer's row through a purchase: convertItem works out both new totals from the stored
 * ones, and UpdateCurrency sends them, waits and stores them only after a non-empty reply. A
 * failed exchange or an empty reply goes to ShowError instead. The settings store holds the valid
 * totals and the members are working copies, so they are read again before each purchase and after
 * a completed one. ShowState alone decides which button is visible, while Update decides whether
 * Convert and Confirm can be pressed.
 */
#include "app/wallet/PurchaseItemInfo.h"

#include "app/core/AppContext.h"
#include "app/core/SettingsKeys.h"
#include "app/core/Totals.h"
#include "app/wallet/CurrencyManagerScript.h"
#include "app/wallet/CurrencyUpdate.h"
#include "app/wallet/PurchaseGate.h"
#include "engine/Application.h"
#include "engine/Button.h"

namespace brisk::app::wallet {
namespace {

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
  // Without an object named "Manager", `CMS` keeps the value it had.
  if (engine::GameObject* manager = App().Find("Manager")) CMS = manager->GetComponent<CurrencyManagerScript>();
  ReadTotals();
  ShowState(PurchaseRowState::Convert);
}

void PurchaseItemInfo::Update() {
  // Polled each frame, so a row follows the gate without being notified. The row that holds the
  // gate itself is not blocked by it.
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
  ReadTotals();
  // The exact price is enough: 100 coins buy an offer of 100 and leave 0.
  if (cointotal < CoinPrice) {
    StartCoroutine(ShowError());
    return;
  }
  // The members change before the server has answered. After a refusal they differ from the store
  // until ReadTotals runs again, which the next purchase does first.
  tickettotal += ticketQ;
  cointotal -= CoinPrice;
  StartCoroutine(UpdateCurrency(UserID, Email, FormatTotal(tickettotal), FormatTotal(cointotal)));
}

engine::Routine<> PurchaseItemInfo::UpdateCurrency(std::string userid, std::string email, std::string tickets,
                                                   std::string coins) {
  // Held until the row is back at rest, so that the totals stored below are the last word.
  PurchaseGate::Hold hold;
  // Without a gate the hold stays empty and releases nothing.
  if (Gate != nullptr) hold = Gate->Take(this);
  ShowState(PurchaseRowState::Loading);
  // `tickets` and `coins` are not moved from here, because the same texts are stored once the
  // reply has come.
  CurrencyUpdate update{userid, email, tickets, coins};
  const CurrencyUpdateResult result = co_await ExchangeCurrency(context_, std::move(update));
  if (!result.answered) {
    StartCoroutine(ShowError());
    co_return;
  }
  wwwText = result.reply;
  // The server refuses an update it did not store with empty text: the purchase did not happen.
  if (wwwText.empty()) {
    StartCoroutine(ShowError());
    co_return;
  }
  platform::SettingsStore& settings = context_.Settings();
  settings.SetText(keys::TicketTotal, tickets);
  settings.SetText(keys::CoinTotal, coins);
  ShowState(PurchaseRowState::Done);
  co_await engine::WaitForSeconds{kResultSeconds};

  ShowState(PurchaseRowState::Convert);
  settings.SetText(keys::TicketTotal, FormatTotal(tickettotal));
  settings.SetText(keys::CoinTotal, FormatTotal(cointotal));
  UpdateCM();
}

// Touches the row only; neither the totals nor the store change on a refusal.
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
