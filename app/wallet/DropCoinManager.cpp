/*
 * Sends the stored wallet totals to the server and, once they are accepted, writes them back and
 * refreshes the display. The player's details are read once in Awake, while UpdateDB reads the
 * totals afresh for each send.
 */
#include "app/wallet/DropCoinManager.h"

#include "app/core/AppContext.h"
#include "app/core/SettingsKeys.h"
#include "app/core/Totals.h"
#include "app/wallet/CurrencyManagerScript.h"
#include "app/wallet/CurrencyUpdate.h"

namespace brisk::app::wallet {

void DropCoinManager::Awake() {
  const platform::SettingsStore& settings = context_.Settings();
  UserID = settings.GetText(keys::UserID);
  Name = settings.GetText(keys::Name);
  Surname = settings.GetText(keys::Surname);
  Email = settings.GetText(keys::Email);
  ReadTotals();
}

void DropCoinManager::ReadTotals() {
  tickettotal = ParseTotal(context_.Settings().GetText(keys::TicketTotal));
  cointotal = ParseTotal(context_.Settings().GetText(keys::CoinTotal));
}

engine::Routine<> DropCoinManager::UpdateDB() {
  // Overwrites both members from the store, so a new total has to be stored before UpdateDB is
  // called; one set only in the members would be lost.
  ReadTotals();
  co_await SendData(UserID, Email, FormatTotal(tickettotal), FormatTotal(cointotal));
}

engine::Routine<> DropCoinManager::SendData(std::string userid, std::string email, std::string tickets,
                                            std::string coins) {
  context_.Log().Log("Start Search");
  // Named first: GCC 12 destroys a temporary made inside a co_await expression twice.
  CurrencyUpdate update{std::move(userid), std::move(email), std::move(tickets), std::move(coins)};
  const CurrencyUpdateResult result = co_await ExchangeCurrency(context_, std::move(update));
  // Without an answer, `wwwText` keeps the previous reply and the stored totals stay as they were.
  if (!result.answered) co_return;
  wwwText = result.reply;
  // An empty reply is not taken as acceptance, so nothing is written or redrawn.
  if (wwwText.empty()) co_return;
  // The values that were sent, which the server now holds.
  context_.Settings().SetText(keys::CoinTotal, FormatTotal(cointotal));
  context_.Settings().SetText(keys::TicketTotal, FormatTotal(tickettotal));
  // Comes after both writes because the display takes its texts from the store.
  if (CMS != nullptr) CMS->UpdateUI();
}

}  // namespace brisk::app::wallet
