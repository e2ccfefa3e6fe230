/*
 * Asks the server who won a competition, then judges and words the answer. A request without an
 * answer yields a default reply with no winner, which the two functions below accept like any
 * other.
 */
#include "app/competitions/WinnerExchange.h"

#include "app/core/AppContext.h"
#include "app/core/ServerExchange.h"
#include "app/core/SettingsKeys.h"
#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"
#include "protocol/ReplyTexts.h"

namespace brisk::app::competitions {

// The strings are taken by value because the routine may still be suspended after the caller's own
// copies have gone.
engine::Routine<WinnerReply> AskForWinner(AppContext& context, std::string id, std::string compName) {
  protocol::UrlForm form;
  form.Add(std::string(protocol::fields::kId), std::move(id));
  form.Add(std::string(protocol::fields::kWinnerCompName), std::move(compName));
  auto request = PostFormToServer(context, context.ServerUrl(protocol::endpoints::kGetWinnerForEndComps), form);
  co_await engine::WaitFor(request);
  WinnerReply reply;
  if (!AnswerArrived(context, request->Outcome(), nullptr)) co_return reply;
  reply.answered = true;
  reply.text = request->Outcome().text;
  LogReply(context, reply.text);
  reply.winner = protocol::WinnerRecord::Read(reply.text);
  co_return reply;
}

bool IsPlayersWin(const AppContext& context, const WinnerReply& reply) {
  // An empty handle never counts as a win, even against an empty winner name.
  const std::string own = context.Settings().GetText(keys::Handle);
  return reply.winner && !reply.winner->noEntries && !own.empty() && reply.winner->winner == own;
}

std::string WinnerText(const WinnerReply& reply) {
  // Covers both a missing answer and a reply that gave no winner record.
  if (!reply.winner) return "Winner Coming Soon";
  if (reply.winner->noEntries) return std::string(protocol::replies::kNoEntries);
  return "@" + reply.winner->winner;
}

}  // namespace brisk::app::competitions
