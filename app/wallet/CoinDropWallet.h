#pragma once
// The wallet as the coin-drop screen uses it: the display it refreshes after storing new totals,
// and the currency update exchange its sync runs. Named once here so that the screen follows the
// shared wallet wherever it lives.

#include <string>

#include "app/competitions/WalletTotalsView.h"
#include "engine/Routine.h"

namespace brisk::app {
class AppContext;
}

namespace brisk::app::wallet {

// The wallet display (the screen's `CMS`).
using WalletDisplay = competitions::WalletTotalsView;

// Shows the totals as stored now; a null display is left alone.
void RefreshWallet(WalletDisplay* display);

// What came of one currency update exchange.
struct TotalsSent {
  bool answered = false;  // false after a network error (its text is in the log)
  std::string reply;      // the server's text when answered
};

// Sends both new totals to the server ("UpdateCurrency.php", the four fields then the session
// token, the common timeout), waits for the answer and logs it or the network error. Await it
// from the caller's routine. `context` outlives the routine.
engine::Routine<TotalsSent> SendTotals(AppContext& context, std::string userid, std::string email, std::string tickets,
                                       std::string coins);

}  // namespace brisk::app::wallet
