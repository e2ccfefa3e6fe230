#include "platform/SimulatedWalker.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace brisk::platform {
namespace {

constexpr auto kReadingGap = std::chrono::milliseconds(5);

}  // namespace

std::string SimulatedWalker::Description() const {
  return "simulated walker at " + std::to_string(static_cast<int>(stepsPerMinute_)) + " steps a minute";
}

void SimulatedWalker::Start(Sink sink) {
  Stop();
  {
    std::lock_guard lock(mutex_);
    stopping_ = false;
  }
  thread_ = std::thread([this, sink = std::move(sink)] { Run(sink); });
}

void SimulatedWalker::Stop() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void SimulatedWalker::Walk(int steps) {
  if (steps <= 0) return;
  {
    std::lock_guard lock(mutex_);
    pending_ += steps;
  }
  wake_.notify_all();
}

void SimulatedWalker::Run(Sink sink) {
  using Clock = std::chrono::steady_clock;
  const bool paced = stepsPerMinute_ > 0.0;
  const auto stepGap = paced ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(60.0 / stepsPerMinute_))
                             : Clock::duration::max();
  auto nextPacedStep = paced ? Clock::now() + stepGap : Clock::time_point::max();

  std::unique_lock lock(mutex_);
  const StepReading first = total_;
  lock.unlock();
  sink(first);
  lock.lock();
  while (!stopping_) {
    const auto wakeAt = pending_ > 0 ? Clock::now() + kReadingGap : nextPacedStep;
    if (wakeAt == Clock::time_point::max()) {
      wake_.wait(lock, [this] { return stopping_ || pending_ > 0; });
    } else {
      // A requested walk goes in readings a few milliseconds apart; the pace waits for its step
      // unless a walk is asked for meanwhile.
      const bool walking = pending_ > 0;
      wake_.wait_until(lock, wakeAt, [this, walking] { return stopping_ || (!walking && pending_ > 0); });
    }
    if (stopping_) break;

    std::int64_t taken = std::min<std::int64_t>(pending_, kStepsPerReading);
    pending_ -= taken;
    if (paced && Clock::now() >= nextPacedStep) {
      ++taken;
      nextPacedStep += stepGap;
    }
    if (taken == 0) continue;
    total_.steps += taken;
    total_.distance += static_cast<double>(taken) * kStrideMetres;
    const StepReading reading = total_;
    // The sink queues under the counter's own lock; this one is not held meanwhile.
    lock.unlock();
    sink(reading);
    lock.lock();
  }
}

}  // namespace brisk::platform
