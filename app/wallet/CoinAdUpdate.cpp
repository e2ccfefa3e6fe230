/*
 * Adds the ad reward to the stored wallet and keeps the new totals only after the server replies.
 * ADWatched reads the totals from the settings, raises the coins and starts SendData, which
 * suspends during the exchange. Once the settings are written, UpdateCM refreshes the display and
 * the fields.
 */
#include "app/wallet/CoinAdUpdate.h"

#include <utility>

#include "app/core/AppContext.h"
#include "app/core/SettingsKeys.h"
#include "app/core/Totals.h"
#include "app/wallet/CurrencyManagerScript.h"
#include "app/wallet/CurrencyUpdate.h"
#include "engine/Application.h"

namespace brisk::app::wallet {

void CoinAdUpdate::Start() {
  platform::SettingsStore& settings = context_.Settings();
  UserID = settings.GetText(keys::UserID);
  Name = settings.GetText(keys::Name);
  Surname = settings.GetText(keys::Surname);
  Email = settings.GetText(keys::Email);
  ReadTotals();
  engine::GameObject* manager = App().Find(kManagerName);
  CM = manager != nullptr ? manager->GetComponent<CurrencyManagerScript>() : nullptr;
}

void CoinAdUpdate::ReadTotals() {
  tickettotal = ParseTotal(context_.Settings().GetText(keys::TicketTotal));
  cointotal = ParseTotal(context_.Settings().GetText(keys::CoinTotal));
}

void CoinAdUpdate::ADWatched() {
  context_.Log().Log("StartSend");
  // Starts from the settings, so 5 coins left in `cointotal` by an unanswered send are not counted
  // again. A stored 40 is sent as 45.
  ReadTotals();
  cointotal += kAdReward;
  StartCoroutine(SendData(UserID, Email, FormatTotal(tickettotal), FormatTotal(cointotal)));
}

void CoinAdUpdate::UpdateCM() {
  if (CM != nullptr) CM->UpdateUI();
  ReadTotals();
}

engine::Routine<> CoinAdUpdate::SendData(std::string userid, std::string email, std::string tickets,
                                         std::string coins) {
  context_.Log().Log("Start Search");
  // Named first: GCC 12 destroys a temporary made inside a co_await expression twice.
  CurrencyUpdate update{std::move(userid), std::move(email), tickets, coins};
  const CurrencyUpdateResult result = co_await ExchangeCurrency(context_, std::move(update));
  if (!result.answered) co_return;  // the exchange logged why
  wwwText = result.reply;
  if (wwwText.empty()) co_return;
  // The settings come before UpdateCM, which rereads both totals from them. `coins` and `tickets`
  // were not moved into the update because they are needed here.
  context_.Settings().SetText(keys::CoinTotal, coins);
  context_.Settings().SetText(keys::TicketTotal, tickets);
  UpdateCM();
}

}  // namespace brisk::app::wallet
