/*
 * Turns the running totals of a step source into counts per subscription. Take, on the source's
 * thread, numbers and queues readings; Pump, on the main loop, empties the queue and has Deliver
 * subtract each subscription's zero point. The mutex covers just the queue, its numbering and the
 * latest reading, while subscriptions and the kept count belong to the main loop and go unlocked.
 */
#include "platform/StepCounter.h"

#include <cassert>
#include <limits>
#include <utility>

#include "platform/SimulatedWalker.h"

namespace brisk::platform {
namespace {

int ClampToInt(std::int64_t value) {
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

}  // namespace

StepCounter::StepCounter(std::unique_ptr<StepSource> source, std::filesystem::path keptFile, Logger* log)
    : source_(std::move(source)), kept_(std::move(keptFile), log) {
  assert(source_ != nullptr);
}

StepCounter::StepCounter(std::unique_ptr<SimulatedWalker> walker, std::filesystem::path keptFile, Logger* log)
    : source_(std::move(walker)), kept_(std::move(keptFile), log) {
  // The parameter is null after the move, so the pointer comes from source_.
  walker_ = static_cast<SimulatedWalker*>(source_.get());
}

StepCounter::~StepCounter() {
  if (running_) source_->Stop();
}

StepSubscription StepCounter::Subscribe(Callback callback) { return Add(std::move(callback), false); }

StepSubscription StepCounter::SubscribeKept(Callback callback) { return Add(std::move(callback), true); }

// A kept subscription still waiting for its zero point is skipped, since Deliver will read the
// cleared count as its base.
void StepCounter::ClearKept() {
  kept_.Set(0);
  for (auto& [id, subscriber] : subscribers_) {
    if (!subscriber.kept || !subscriber.hasZero) continue;
    subscriber.zero.steps = subscriber.lastSteps;
    subscriber.keptBase = 0;
  }
}

StepSubscription StepCounter::Add(Callback callback, bool kept) {
  const StepSubscription subscription{nextId_++};
  Subscriber subscriber;
  subscriber.callback = std::make_shared<const Callback>(std::move(callback));
  subscriber.kept = kept;
  {
    // The zero point is the first reading after now. A running source's total as it stands is
    // that reading, queued behind every one taken before it; a source that starts takes its own.
    std::lock_guard lock(mutex_);
    subscriber.firstSequence = nextSequence_;
    if (running_ && hasLatest_) queue_.push_back({nextSequence_++, latest_, subscription.id});
  }
  subscribers_.emplace(subscription.id, std::move(subscriber));
  if (!running_ && source_->CountsSteps()) {
    {
      std::lock_guard lock(mutex_);
      // The old total belongs to the previous run and must not become a zero point in this one.
      hasLatest_ = false;
    }
    running_ = true;
    // Started outside the lock, which Take needs for the first reading.
    source_->Start([this](const StepReading& reading) { Take(reading); });
  }
  return subscription;
}

void StepCounter::EndSubscription(StepSubscription subscription) {
  subscribers_.erase(subscription.id);
  if (subscribers_.empty() && running_) {
    running_ = false;
    source_->Stop();
  }
}

void StepCounter::Take(const StepReading& reading) {
  std::lock_guard lock(mutex_);
  latest_ = reading;
  hasLatest_ = true;
  queue_.push_back({nextSequence_++, reading, 0});
}

void StepCounter::Pump() {
  std::deque<Queued> batch;
  {
    std::lock_guard lock(mutex_);
    // Swapping lets callbacks run unlocked; one that subscribes locks the mutex again in Add.
    batch.swap(queue_);
  }
  for (const Queued& queued : batch) {
    // A callback may end or start subscriptions, so each next one is looked up afresh by id.
    std::uint64_t previous = 0;
    for (auto it = subscribers_.upper_bound(previous); it != subscribers_.end();
         it = subscribers_.upper_bound(previous)) {
      previous = it->first;
      // Also skips readings left from before a restart, and the rest of this batch for
      // subscriptions made by a callback.
      if (queued.sequence < it->second.firstSequence) continue;
      if (queued.onlyFor != 0 && queued.onlyFor != previous) continue;
      Deliver(it->second, queued.reading);
    }
  }
}

// With a kept count of 100 and a zero point of 40 steps, a reading of 45 stores and reports 105.
void StepCounter::Deliver(Subscriber& subscriber, const StepReading& reading) {
  if (!subscriber.hasZero) {
    subscriber.hasZero = true;
    subscriber.zero = reading;
    subscriber.lastSteps = reading.steps;
    if (subscriber.kept) subscriber.keptBase = kept_.Steps();
    return;
  }
  subscriber.lastSteps = reading.steps;
  if (reading.steps == subscriber.zero.steps) return;
  std::int64_t steps = reading.steps - subscriber.zero.steps;
  if (subscriber.kept) {
    steps += subscriber.keptBase;
    kept_.Set(steps);
  }
  // This copy keeps the function alive if it ends its own subscription, which destroys
  // `subscriber`.
  const std::shared_ptr<const Callback> callback = subscriber.callback;
  (*callback)(ClampToInt(steps), reading.distance - subscriber.zero.distance);
}

}  // namespace brisk::platform
