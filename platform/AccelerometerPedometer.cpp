#include "platform/AccelerometerPedometer.h"

#include <chrono>
#include <utility>

#include "platform/IioAccelerometer.h"
#include "platform/SdlAccelerometer.h"

namespace brisk::platform {

void AccelerometerPedometer::Start(Sink sink) {
  Stop();
  {
    std::lock_guard lock(mutex_);
    stopping_ = false;
  }
  // Filters restart with the sampling; the running total goes on.
  detector_.Reset();
  thread_ = std::thread([this, sink = std::move(sink)] { Run(sink); });
}

void AccelerometerPedometer::Stop() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

std::string AccelerometerPedometer::LastError() const {
  std::lock_guard lock(mutex_);
  return lastError_;
}

void AccelerometerPedometer::Run(Sink sink) {
  using Clock = std::chrono::steady_clock;
  const auto gap = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / kSamplesPerSecond));
  auto next = Clock::now();
  const std::int64_t base = total_.steps - detector_.Steps();
  sink(total_);
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      if (wake_.wait_until(lock, next, [this] { return stopping_; })) return;
    }
    next += gap;
    std::string error;
    const std::optional<AccelerometerSample> sample = accelerometer_->Read(error);
    if (!sample) {
      std::lock_guard lock(mutex_);
      lastError_ = error;
      return;
    }
    detector_.Add(*sample);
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
