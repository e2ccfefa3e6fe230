#pragma once
// Learns of the player's wins from the push: a notification that names a competition makes it
// ask the server who won that competition, and when it is the player, the "You won" screen shows
// over whatever screen is up (once per win, as YouWonNotice.h keeps it). The server's answer
// decides, never the notification's words. It lives on the object "WinWatcher", which survives
// screen loads.

#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace brisk::app {
class AppContext;
}

namespace brisk::app::competitions {

class WinWatcher : public engine::Component {
 public:
  // `context` outlives the watcher.
  explicit WinWatcher(AppContext& context) : context_(context) {}

  // Asks who won competition `id`, on a routine of its own.
  void Check(std::string id);

 private:
  engine::Routine<> AskWhoWon(std::string id);

  AppContext& context_;
};

// Makes the watcher and has the push service hand it every notification that names a competition;
// call once, after the push service is the one the app keeps.
void WatchForWins(AppContext& context);

}  // namespace brisk::app::competitions
