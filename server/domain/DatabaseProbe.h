#pragma once
// Whether the database answers: a thread of its own asks it one small query four times a second,
// and the server counts as healthy only while an answer that came within a second is at most two
// seconds old. So /health answers at once, without a request of its own to the database, a
// database that stops answering (or answers slowly) turns it to 503 within two seconds, and a
// probe round that a busy machine starts late does not make a loaded server look down.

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
  // How long an answer in time counts.
  static constexpr auto kFreshFor = std::chrono::seconds(2);

  // `store` must outlive the probe.
  explicit DatabaseProbe(Store& store);

  // Asks once on the caller's thread, then goes on asking on the probe's thread.
  void Start() { rounds_.Start(true); }
  void Stop() { rounds_.Stop(); }
  // True while the database answered within kAnswerTime no longer than kFreshFor ago.
  bool Answering() const;

 private:
  void Ask();

  Store& store_;
  // steady_clock ticks of the end of the last answer in time; 0: none yet.
  std::atomic<std::int64_t> lastAnswer_{0};
  PeriodicWork rounds_;
};

}  // namespace brisk::server
