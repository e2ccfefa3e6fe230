#pragma once
// The currency update exchange: the one request by which every change of the wallet reaches the
// server. It sends both new absolute totals to "UpdateCurrency.php" ("userIDstring",
// "userEmailstring", "ticketstring", "coinsstring", then the session's "tokenstring") with the
// common 10-second timeout, logs what came back, and tells its caller whether an answer arrived.
// Each caller runs it from a routine of its own (UpdateCurrency or SendData), keeps the reply in
// its own `wwwText`, applies its own success test and shows its own messages:
//
//   engine::Routine<> PurchaseItemInfo::UpdateCurrency(std::string userid, std::string email,
//                                                      std::string tickets, std::string coins) {
//     CurrencyUpdate update{userid, email, tickets, coins};  // named: see below
//     CurrencyUpdateResult result = co_await ExchangeCurrency(context_, std::move(update));
//     if (!result.answered) { /* network-error path: result.ErrorMessage() for the error line */ }
//     wwwText = result.reply;
//     if (!wwwText.empty()) { /* store the sent totals */ }
//   }
//
// Name the CurrencyUpdate before the co_await: GCC 12 destroys a temporary made inside a co_await
// expression twice. An HTTP error status (400 and above) is no answer: a server's error page must never look like a
// stored update.

#include <string>
#include <string_view>

#include "engine/Routine.h"
#include "protocol/UrlForm.h"

namespace brisk::app {
class AppContext;
}

namespace brisk::app::wallet {

// One change as sent: the player and both new totals as decimal text.
struct CurrencyUpdate {
  std::string userid;
  std::string email;
  std::string tickets;
  std::string coins;
};

struct CurrencyUpdateResult {
  // True when the server answered with a status below 400, whatever the text.
  bool answered = false;
  // The answer's text when answered; empty otherwise.
  std::string reply;
  // Why no answer counts: the client's error text ("Request timeout" on a timeout) or
  // "HTTP error <status>". Empty when answered.
  std::string errorText;

  // The caller's error line for an unanswered exchange: "Request Timeout Please Try Again" after
  // a timeout, "Error Please Try Again" otherwise.
  std::string_view ErrorMessage() const;
};

// The request's form, fields in the order the script reads them, `token` last.
protocol::UrlForm CurrencyUpdateForm(const CurrencyUpdate& update, std::string token);

// Sends `update` with the stored session token, waits for the answer and logs it (the reply, or
// the error text). Await it from the caller's routine; ending that routine abandons the request.
// `context` outlives the routine.
engine::Routine<CurrencyUpdateResult> ExchangeCurrency(AppContext& context, CurrencyUpdate update);

}  // namespace brisk::app::wallet
