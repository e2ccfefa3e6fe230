#pragma once
// Whether the database answers: a thread of its own asks it one small query four times a second,
// and the server counts as healthy only while the last answer came within a second and is at most
// a second old. So /health answers at once, without a request of its own to the database, and a
// database that stops answering (or answers slowly) turns it to 503 within about a second.

#include <atomic>
#include <chrono>
#include <cstdint>

#include "server/domain/PeriodicWork.h"

namespace brisk::server {

class Store;

class DatabaseProbe {
 public:
  static constexpr auto kInterval = std::chrono::milliseconds(250);
  // An answer slower than this counts as none.
  static constexpr auto kAnswerTime = std::chrono::seconds(1);

  // `store` must outlive the probe.
  explicit DatabaseProbe(Store& store);

  // Asks once on the caller's thread, then goes on asking on the probe's thread.
  void Start() { rounds_.Start(true); }
  void Stop() { rounds_.Stop(); }
  // True while the database answered within kAnswerTime no longer than kAnswerTime + kInterval ago.
  bool Answering() const;

 private:
  void Ask();

  Store& store_;
  // steady_clock ticks of the end of the last answer in time; 0: none yet.
  std::atomic<std::int64_t> lastAnswer_{0};
  PeriodicWork rounds_;
};

}  // namespace brisk::server
