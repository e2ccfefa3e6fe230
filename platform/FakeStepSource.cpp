/*
 * Holds the sink under a mutex and calls it with the mutex held, so once Stop has returned no
 * reading is still being delivered.
 */
#include "platform/FakeStepSource.h"

#include <utility>

namespace brisk::platform {

void FakeStepSource::Start(Sink sink) {
  std::lock_guard lock(mutex_);
  sink_ = std::move(sink);
  running_ = true;
  ++starts_;
}

void FakeStepSource::Stop() {
  std::lock_guard lock(mutex_);
  sink_ = nullptr;
  running_ = false;
}

bool FakeStepSource::Take(std::int64_t steps, double distance) {
  std::lock_guard lock(mutex_);
  if (!sink_) return false;
  // The mutex is not recursive, so the sink must not call Start, Stop or Take.
  sink_(StepReading{steps, distance});
  return true;
}

}  // namespace brisk::platform
