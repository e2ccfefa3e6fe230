/*
 * Keeps a copy of the player's stored details and totals, and refreshes the wallet display after a
 * watched ad. Start fills the copy and looks up the display by object name; if either the object
 * or its component is missing, CM stays null and only the totals are reread.
 */
#include "app/wallet/CoinAdUpdate.h"

#include "app/core/AppContext.h"
#include "app/core/SettingsKeys.h"
#include "app/core/Totals.h"
#include "app/wallet/CurrencyManagerScript.h"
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
  UpdateCM();
}

// Adds no reward itself, so the new totals must already be in the settings when this is called.
void CoinAdUpdate::UpdateCM() {
  if (CM != nullptr) CM->UpdateUI();
  ReadTotals();
}

}  // namespace brisk::app::wallet
