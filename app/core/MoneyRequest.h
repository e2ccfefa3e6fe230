#pragma once
// The exchange of every request that moves value (an entry, a vote, a purchase, a step claim, an
// ad view): the form goes out with the operation's request id and the session token last, and the
// answer comes back as one of four outcomes. Whatever the answer, totals at its end are the
// server's word and are stored at once, so a phone whose earlier answer was lost is right again.
//
//   MoneyAnswer answer = co_await SendMoneyRequest(context_, endpoints::kClaimSteps, form, claim_.Current());
//   if (answer.Definite()) claim_.Settle();   // a lost answer keeps the id for the resend
//   switch (answer.kind) { ... }
//
// An HTTP error status is no answer either: the server may have acted, so the operation keeps its
// id and a resend is answered with what the server did.

#include <string>
#include <string_view>

#include "engine/Routine.h"
#include "protocol/MoneyReply.h"
#include "protocol/UrlForm.h"

namespace brisk::app {

class AppContext;

struct MoneyAnswer {
  enum class Kind {
    kNoAnswer,        // a network error, a timeout or an HTTP error status
    kSessionRefused,  // "Error: session": the player must log in again
    kRefused,         // any other "Error...": nothing changed on the server
    kDone,            // the server acted
  };
  Kind kind = Kind::kNoAnswer;
  protocol::MoneyReply reply;
  // With kNoAnswer: the client's error text ("Request timeout" on a timeout) or "HTTP error <status>".
  std::string errorText;

  // The server settled the operation: done or refused.
  bool Definite() const { return kind != Kind::kNoAnswer; }
  // The player's line for what went wrong: the network error line, or the server's own refusal.
  std::string Message() const;
};

// Stores the server's totals under "TicketTotal" and "CoinTotal".
void StoreServerTotals(AppContext& context, const protocol::WalletTotals& totals);

// Sends `form` to `endpoint` followed by "requestidstring" = `requestId` and the stored session
// token, waits with the common timeout, logs the reply and stores its totals. Await it from the
// caller's routine; `context` outlives it.
engine::Routine<MoneyAnswer> SendMoneyRequest(AppContext& context, std::string_view endpoint, protocol::UrlForm form,
                                              std::string requestId);

}  // namespace brisk::app
