/*
 * Runs the sampling thread that turns accelerometer samples into step readings. Start begins a
 * fresh detector run on top of the kept total, and Run reports that total once before sampling and
 * again after each change. The lock covers only waiting and the error text, so a slow device read
 * does not block LastError.
 */
#include "platform/AccelerometerPedometer.h"

#include <chrono>
#include <utility>

#include "platform/IioAccelerometer.h"
#include "platform/SdlAccelerometer.h"

namespace brisk::platform {

void AccelerometerPedometer::Start(Sink sink) {
  Stop();
  // Filters restart with the sampling; the running total goes on.
  detector_.Reset();
  {
    std::lock_guard lock(thread_.Mutex());
    lastError_.clear();
  }
  thread_.Start([this, sink = std::move(sink)] { Run(sink); });
}

void AccelerometerPedometer::Stop() { thread_.Stop(); }

std::string AccelerometerPedometer::LastError() {
  std::lock_guard lock(thread_.Mutex());
  return lastError_;
}

void AccelerometerPedometer::Run(Sink sink) {
  using Clock = detail::SourceThread::Clock;
  const auto gap = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / samplesPerSecond_));
  auto next = Clock::now();
  const std::int64_t base = total_.steps;
  sink(total_);
  for (;;) {
    {
      detail::SourceThread::Lock lock(thread_.Mutex());
      thread_.WaitUntil(lock, next, [] { return false; });
      if (thread_.Stopping()) return;
    }
    // Advances from the planned time, not from now, so read delays do not add up; at 50 samples a
    // second the gap is 20 ms.
    next += gap;
    std::string error;
    const std::optional<AccelerometerSample> sample = accelerometer_->Read(error);
    if (!sample) {
      std::lock_guard lock(thread_.Mutex());
      lastError_ = error;
      return;
    }
    detector_.Add(*sample);
    // With a base of 100 and 3 steps detected in this run, the total is 103.
    const std::int64_t steps = base + detector_.Steps();
    if (steps == total_.steps) continue;
    total_.distance += static_cast<double>(steps - total_.steps) * kStrideMetres;
    total_.steps = steps;
    sink(total_);
  }
}

std::unique_ptr<Accelerometer> FindAccelerometer(const std::string& iioDevicesFolder) {
  if (auto iio = IioAccelerometer::Find(iioDevicesFolder)) return iio;
  return SdlAccelerometer::Find();
}

}  // namespace brisk::platform
