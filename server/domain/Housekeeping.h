#pragma once
// The server's routine clean-up: once at start and then every hour, the answers kept for request
// ids older than thirty days are forgotten (no phone resends that late), password reset requests
// older than a day, and the push outbox's events past what a phone that reconnects is sent again.

#include <chrono>

#include "server/domain/Clock.h"
#include "server/domain/PeriodicWork.h"
#include "server/domain/PushRelay.h"

namespace brisk::server {

class Store;

class Housekeeping {
 public:
  static constexpr std::int64_t kRequestAnswerDays = 30;

  // Every reference must outlive the housekeeping.
  Housekeeping(Store& store, const Clock& clock, ProblemLog log,
               std::chrono::milliseconds interval = std::chrono::hours(1));

  // The first round runs before Start returns, so a server never starts with old answers kept.
  void Start() { rounds_.Start(true); }
  void Stop() { rounds_.Stop(); }
  // One round of clean-up, now, on the caller's thread.
  void RunOnce();

 private:
  Store& store_;
  const Clock& clock_;
  ProblemLog log_;
  PeriodicWork rounds_;
};

}  // namespace brisk::server
