#pragma once
// A thread of its own that does one piece of work every interval until it is stopped: the
// housekeeping's clean-up, the draws at the end time.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace brisk::server {

class PeriodicWork {
 public:
  // `work` runs on the thread once every `interval`.
  PeriodicWork(std::chrono::milliseconds interval, std::function<void()> work);
  // Stops and joins the thread.
  ~PeriodicWork();
  PeriodicWork(const PeriodicWork&) = delete;
  PeriodicWork& operator=(const PeriodicWork&) = delete;

  // With `roundFirst`, one round runs on the caller's thread before the thread starts, so that
  // what was due while no server ran is done before this one serves.
  void Start(bool roundFirst = false);
  // Waits for a round of work under way to end; no round starts after it. Safe to call twice.
  void Stop();

 private:
  void Run();

  std::chrono::milliseconds interval_;
  std::function<void()> work_;
  std::mutex mutex_;
  std::condition_variable stopped_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace brisk::server
