#pragma once
// The server's routine clean-up, on a thread of its own: once at start and then every hour, the
// answers kept for request ids older than thirty days are forgotten (no phone resends that late).

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "server/domain/Clock.h"
#include "server/domain/PushRelay.h"

namespace brisk::server {

class Store;

class Housekeeping {
 public:
  static constexpr std::int64_t kRequestAnswerDays = 30;

  // Every reference must outlive the housekeeping.
  Housekeeping(Store& store, const Clock& clock, ProblemLog log,
               std::chrono::milliseconds interval = std::chrono::hours(1));
  ~Housekeeping();
  Housekeeping(const Housekeeping&) = delete;
  Housekeeping& operator=(const Housekeeping&) = delete;

  void Start();
  void Stop();
  // One round of clean-up, now, on the caller's thread.
  void RunOnce();

 private:
  void Run();

  Store& store_;
  const Clock& clock_;
  ProblemLog log_;
  std::chrono::milliseconds interval_;
  std::mutex mutex_;
  std::condition_variable stopped_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace brisk::server
