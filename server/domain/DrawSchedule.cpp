/*
 * Each round asks the store for competitions due at the local time and draws them one by one
 * through a Winners object. One failed draw is logged and does not hold up the rest.
 */
#include "server/domain/DrawSchedule.h"

#include <string>

#include "server/domain/Winners.h"
#include "server/store/Store.h"

namespace brisk::server {

DrawSchedule::DrawSchedule(Store& store, const Clock& clock, ProblemLog log, std::chrono::milliseconds interval)
    : store_(store), clock_(clock), log_(std::move(log)), rounds_(interval, [this] { RunOnce(); }) {}

int DrawSchedule::RunOnce() {
  auto due = store_.DueDraws(clock_.NowLocal());
  if (!due) {
    log_("the ended competitions could not be read for their draws: " + due.ErrorText());
    return 0;
  }
  Winners winners(store_, clock_);
  int drew = 0;
  for (const auto competition : *due) {
    auto drawn = winners.Draw(competition);
    if (!drawn) {
      // Left for the next round: the competition stays due until a draw is kept.
      log_("competition " + std::to_string(competition) + " was not drawn: " + drawn.ErrorText());
      continue;
    }
    if (drawn->drewNow) ++drew;
  }
  // Counts only draws made by this call, not competitions whose draw was already there. Relaxed
  // order is enough because no other data depends on the counter.
  drawsDone_.fetch_add(static_cast<std::uint64_t>(drew), std::memory_order_relaxed);
  return drew;
}

}  // namespace brisk::server
