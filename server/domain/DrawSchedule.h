#pragma once
// The server's draws at the end time: on a thread of its own, once at start and then every
// interval (well within a minute), every competition that has ended and was not drawn is drawn.
// A draw missed while no server ran happens at the next start. With several servers on one
// database each one looks, and the competition's row lock lets only the first draw.

#include <atomic>
#include <chrono>
#include <cstdint>

#include "server/domain/Clock.h"
#include "server/domain/PeriodicWork.h"
#include "server/domain/PushRelay.h"

namespace brisk::server {

class Store;

class DrawSchedule {
 public:
  static constexpr std::chrono::milliseconds kDefaultInterval = std::chrono::seconds(15);

  // Every reference must outlive the schedule.
  DrawSchedule(Store& store, const Clock& clock, ProblemLog log, std::chrono::milliseconds interval);

  // The first round runs before Start returns, so that a draw missed while no server ran is
  // drawn as the server starts.
  void Start() { rounds_.Start(true); }
  void Stop() { rounds_.Stop(); }
  // Draws every competition due now, on the caller's thread; how many this call drew.
  int RunOnce();
  // The draws this schedule made since it started, for /metrics.
  std::uint64_t DrawsDone() const { return drawsDone_.load(std::memory_order_relaxed); }

 private:
  Store& store_;
  const Clock& clock_;
  ProblemLog log_;
  std::atomic<std::uint64_t> drawsDone_{0};
  PeriodicWork rounds_;
};

}  // namespace brisk::server
