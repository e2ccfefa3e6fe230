#include "app/wallet/CurrencyManagerScript.h"

#include "app/core/AppContext.h"
#include "app/core/SettingsKeys.h"

namespace brisk::app::wallet {
namespace {

// A label lays its text out again whenever it is set; the totals rarely change.
void Show(engine::Label* label, const std::string& text) {
  if (label != nullptr && label->Text() != text) label->SetText(text);
}

}  // namespace

void CurrencyManagerScript::UpdateUI() {
  tickettotal = context_.Settings().GetText(keys::TicketTotal);
  cointotal = context_.Settings().GetText(keys::CoinTotal);
  Show(TicketAmounttxt, tickettotal);
  Show(CoinAmounttxt, cointotal);
}

}  // namespace brisk::app::wallet
