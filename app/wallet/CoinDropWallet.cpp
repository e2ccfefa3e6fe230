/*
 * Posts both totals with the player and session token, and reports whether an answer came. Nothing
 * is stored or redrawn by the exchange itself: the caller judges the reply, writes the totals and
 * then calls RefreshWallet.
 */
#include "app/wallet/CoinDropWallet.h"

#include "app/core/AppContext.h"
#include "app/core/ServerExchange.h"
#include "app/core/SettingsKeys.h"
#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"

namespace brisk::app::wallet {

void RefreshWallet(WalletDisplay* display) {
  if (display != nullptr) display->Refresh();
}

engine::Routine<TotalsSent> SendTotals(AppContext& context, std::string userid, std::string email,
                                       std::string tickets, std::string coins) {
  namespace fields = protocol::fields;
  protocol::UrlForm form;
  form.Add(std::string(fields::kUserID), std::move(userid));
  form.Add(std::string(fields::kUserEmail), std::move(email));
  form.Add(std::string(fields::kTickets), std::move(tickets));
  form.Add(std::string(fields::kCoins), std::move(coins));
  form.Add(std::string(fields::kToken), context.Settings().GetText(keys::Token));
  auto request = PostFormToServer(context, context.ServerUrl(protocol::endpoints::kUpdateCurrency), form);
  co_await engine::WaitFor(request);
  TotalsSent sent;
  // A failure is logged here and leaves the reply empty. An answer may be empty too, so callers
  // must test `answered` before reading anything into the text.
  sent.answered = AnswerArrived(context, request->Outcome(), nullptr, OnNetworkError::LogOnly);
  if (sent.answered) {
    sent.reply = request->Outcome().text;
    LogReply(context, sent.reply);
  }
  co_return sent;
}

}  // namespace brisk::app::wallet
