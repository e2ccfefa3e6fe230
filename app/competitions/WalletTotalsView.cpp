/*
 * Reads both totals from the settings store as text, normalises them and writes them to the
 * labels.
 */
#include "app/competitions/WalletTotalsView.h"

#include "app/core/AppContext.h"
#include "app/core/SettingsKeys.h"
#include "app/core/Totals.h"

namespace brisk::app::competitions {

void WalletTotalsView::Refresh() {
  const auto show = [this](engine::Label* label, std::string_view key) {
    if (label == nullptr) return;
    std::string text = FormatTotal(ParseTotal(context_.Settings().GetText(key)));
    // Rewrites a label only when its text differs, so repeated refreshes cost little.
    if (label->Text() != text) label->SetText(std::move(text));
  };
  show(TicketsText, keys::TicketTotal);
  show(CoinsText, keys::CoinTotal);
}

}  // namespace brisk::app::competitions
