#pragma once
// The wallet history screen "WalletHistory", reached from the exchange screen's coin view: the
// player's ledger rows, newest first, each with what it was for, its change in coins and tickets
// and its date, loaded a page at a time as the list is scrolled (WalletHistoryManager.h). Rows are
// "HistoryRow1", "HistoryRow2", ... in the list "HistoryList"; the back button leads to the exchange.

#include <string>

namespace brisk::app {
class AppContext;
}

namespace brisk::app::wallet {

void BuildWalletHistoryScreen(AppContext& context);

// A signed change as a row shows it: "+5 coins", "-1 ticket"; empty for no change.
std::string ChangeText(const std::string& signedChange, const char* one, const char* many);
// A date "YYYY-MM-DD-hh-mm-ss" as "YYYY-MM-DD hh:mm"; any other text as it stands.
std::string HistoryDateText(const std::string& date);

}  // namespace brisk::app::wallet
