#pragma once
// The currency update exchange: "UpdateCurrency.php" ("userIDstring", "userEmailstring",
// "ticketstring", "coinsstring", then the session's "tokenstring") with the common 10-second
// timeout. The server stores nothing from it any more: it answers "Record updated successfully"
// followed by the player's totals as the server holds them (protocol/MoneyReply.h), and those
// totals are what the phone stores, whatever totals were sent. Callers run it from a routine of
// their own:
//
//   CurrencyUpdate update{userid, email, tickets, coins};  // named: see below
//   CurrencyUpdateResult result = co_await ExchangeCurrency(context_, std::move(update));
//   if (!result.answered) { /* network-error path: result.ErrorMessage() for the error line */ }
//   // result.totals, when the reply carried them, are stored already
//
// Name the CurrencyUpdate before the co_await: GCC 12 destroys a temporary made inside a co_await
// expression twice. An HTTP error status (400 and above) is no answer: a server's error page must
// never look like a stored update.

#include <optional>
#include <string>
#include <string_view>

#include "engine/Routine.h"
#include "protocol/MoneyReply.h"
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
  // The server's totals at the end of the reply, stored by the exchange; nullopt without them.
  std::optional<protocol::WalletTotals> totals;
  // Why no answer counts: the client's error text ("Request timeout" on a timeout) or
  // "HTTP error <status>". Empty when answered.
  std::string errorText;

  // The caller's error line for an unanswered exchange: "Request Timeout Please Try Again" after
  // a timeout, "Error Please Try Again" otherwise.
  std::string_view ErrorMessage() const;
};

// The request's form, fields in the order the script reads them, `token` last.
protocol::UrlForm CurrencyUpdateForm(const CurrencyUpdate& update, std::string token);

// Sends `update` with the stored session token, waits for the answer, logs it (the reply, or the
// error text) and stores the server's totals that end it. Await it from the caller's routine;
// ending that routine abandons the request. `context` outlives the routine.
engine::Routine<CurrencyUpdateResult> ExchangeCurrency(AppContext& context, CurrencyUpdate update);

}  // namespace brisk::app::wallet
