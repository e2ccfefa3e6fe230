/*
 * One loop on the source's thread merges two inputs, the steady pace and the steps waiting in
 * pending_, into a growing total that it hands to the sink. Walk only adds to pending_ under the
 * thread's mutex and wakes the loop, while total_ changes in the loop alone. The first reading
 * goes out before any waiting, so a subscriber gets its zero point at once.
 */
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
  thread_.Start([this, sink = std::move(sink)] { Run(sink); });
}

void SimulatedWalker::Stop() { thread_.Stop(); }

void SimulatedWalker::Walk(int steps) {
  if (steps <= 0) return;
  {
    std::lock_guard lock(thread_.Mutex());
    pending_ += steps;
  }
  thread_.Notify();
}

void SimulatedWalker::Run(Sink sink) {
  using Clock = detail::SourceThread::Clock;
  const bool paced = stepsPerMinute_ > 0.0;
  // At 120 steps a minute the gap is 0.5 s. The 1.0 only avoids dividing by zero: without a pace
  // the gap is never acted on.
  const auto stepGap = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(paced ? 60.0 / stepsPerMinute_ : 1.0));
  auto nextPacedStep = Clock::now() + stepGap;

  detail::SourceThread::Lock lock(thread_.Mutex());
  const StepReading first = total_;
  lock.unlock();
  sink(first);
  lock.lock();
  while (!thread_.Stopping()) {
    if (pending_ > 0) {
      // A requested walk goes in readings a few milliseconds apart.
      thread_.WaitUntil(lock, Clock::now() + kReadingGap, [] { return false; });
    } else if (paced) {
      thread_.WaitUntil(lock, nextPacedStep, [this] { return pending_ > 0; });
    } else {
      thread_.Wait(lock, [this] { return pending_ > 0; });
    }
    if (thread_.Stopping()) break;

    std::int64_t taken = std::min<std::int64_t>(pending_, kStepsPerReading);
    pending_ -= taken;
    // A due paced step joins the requested ones, so a reading can hold 51. Moving the due time on
    // by stepGap, not from now, keeps late wakeups from slowing the pace.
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
