#pragma once
// The winner exchange: asks "GetWinnerForEndComps.php" who won an ended competition. The entered
// list's ended cards and the ended-competitions screen both use it.

#include <optional>
#include <string>

#include "engine/Routine.h"
#include "protocol/ReplyRecords.h"

namespace brisk::app {
class AppContext;
}

namespace brisk::app::competitions {

struct WinnerReply {
  // False after a network failure (the error text went to the log).
  bool answered = false;
  // The reply text, as the log shows it.
  std::string text;
  // The winner, or that nobody entered; nullopt for "No Data" (not drawn yet).
  std::optional<protocol::WinnerRecord> winner;
};

// Sends "idstring" = `id` and "compnamestring" = `compName` with the common timeout, waits, and
// logs the reply. `context` outlives the routine.
engine::Routine<WinnerReply> AskForWinner(AppContext& context, std::string id, std::string compName);

// Whether the reply's winner is the logged-in player, by the handle the server gave at login
// (false while not drawn, for no entries, and when the app knows no handle).
bool IsPlayersWin(const AppContext& context, const WinnerReply& reply);

// The winner as the cards show it: "@" followed by the winner's value, "No entries", or
// "Winner Coming Soon" while it is not drawn.
std::string WinnerText(const WinnerReply& reply);

}  // namespace brisk::app::competitions
