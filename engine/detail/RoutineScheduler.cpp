#include "engine/detail/RoutineScheduler.h"

#include <algorithm>
#include <cassert>

#include "engine/Time.h"

namespace brisk::engine::detail {

namespace {
// Sums of fixed frame times drift by a few ulps; a deadline this close counts as reached.
constexpr double kTimeSlack = 1e-7;

bool ConditionHolds(const Wait& wait) {
  return wait.kind == Wait::Kind::kCondition && (!wait.condition || wait.condition());
}
}  // namespace

void Suspend(RoutineState& state, std::coroutine_handle<> frame, Wait wait) {
  assert(state.scheduler != nullptr && "a routine runs only when started or awaited");
  state.scheduler->Suspend(state, frame, std::move(wait));
}

void WakeWhenEnded(RoutineState& waiter, const std::shared_ptr<RoutineState>& target) {
  waiter.scheduler->WakeWhenEnded(waiter, target);
}

double RealTimeOf(const RoutineState& state) { return state.scheduler->GetTime().UnscaledTimeSinceStart(); }

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Start(StartableFrame frame, const Component* owner) {
  if (!frame.frame) return {};
  auto state = std::make_shared<RoutineState>();
  state->self = state;
  state->root = frame.frame;
  state->leaf = frame.frame;
  state->owner = owner;
  state->scheduler = this;
  frame.promise->state = state.get();
  live_.push_back(state);
  Resume(state);
  return RoutineHandle(state);
}

void RoutineScheduler::Suspend(RoutineState& state, std::coroutine_handle<> frame, Wait wait) {
  state.leaf = frame;
  wait.suspendedFrame = time_.FrameCount();
  if (wait.kind == Wait::Kind::kScaledTime) wait.deadline = time_.TimeSinceStart() + wait.seconds;
  if (wait.kind == Wait::Kind::kRealTime) wait.deadline = time_.UnscaledTimeSinceStart() + wait.seconds;
  state.wait = std::move(wait);
}

void RoutineScheduler::WakeWhenEnded(RoutineState& waiter, const std::shared_ptr<RoutineState>& target) {
  if (target != nullptr && !target->Done()) target->waiters.push_back(waiter.self);
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state) {
  state->running = true;
  state->leaf.resume();
  state->running = false;
  if (state->root.done() || state->stopRequested) End(*state);
}

void RoutineScheduler::End(RoutineState& state) {
  if (!state.root) return;
  state.finished = state.root.done();
  // Clear first: destructors of the routine's locals may look at this state again.
  auto root = std::exchange(state.root, {});
  state.leaf = {};
  state.wait = {};
  state.limits.clear();
  root.destroy();
  for (auto& waiter : state.waiters) wakes_.push_back(std::move(waiter));
  state.waiters.clear();
}

void RoutineScheduler::Stop(RoutineState& state) {
  if (state.Done()) return;
  if (state.running) {
    // It is on the call stack right now; its frames go when it next suspends.
    state.stopRequested = true;
    return;
  }
  End(state);
}

void RoutineScheduler::StopOwnedBy(const Component* owner) {
  // Index loop: stopping runs destructors, which may start or stop other routines.
  for (std::size_t i = 0; i < live_.size(); ++i) {
    auto state = live_[i];
    if (state->owner == owner && !state->Done()) Stop(*state);
  }
}

void RoutineScheduler::StopAll() {
  for (std::size_t i = 0; i < live_.size(); ++i) {
    auto state = live_[i];
    if (!state->Done()) Stop(*state);
  }
  live_.clear();
  wakes_.clear();
}

bool RoutineScheduler::Ready(const RoutineState& state) const {
  const Wait& wait = state.wait;
  if (wait.kind == Wait::Kind::kNone) return true;
  if (time_.FrameCount() <= wait.suspendedFrame) return false;
  switch (wait.kind) {
    case Wait::Kind::kNone:
    case Wait::Kind::kNextFrame:
      return true;
    case Wait::Kind::kScaledTime:
      return time_.TimeSinceStart() + kTimeSlack >= wait.deadline;
    case Wait::Kind::kRealTime:
      return time_.UnscaledTimeSinceStart() + kTimeSlack >= wait.deadline;
    case Wait::Kind::kCondition:
      return ConditionHolds(wait);
  }
  return true;
}

bool RoutineScheduler::ExpireLimit(RoutineState& state) {
  const double now = time_.UnscaledTimeSinceStart() + kTimeSlack;
  for (std::size_t i = 0; i < state.limits.size(); ++i) {
    if (now < state.limits[i].deadline) continue;
    const TimeLimit limit = state.limits[i];
    state.limits.resize(i);
    state.wait = {};
    // Marked running while the child's frames go, so that a destructor stopping this routine
    // only asks for it; the frame that set the limit would otherwise be resumed after its end.
    state.running = true;
    limit.wait->Expire();
    state.running = false;
    if (state.stopRequested) {
      End(state);
      return false;
    }
    state.leaf = limit.frame;
    return true;
  }
  return false;
}

void RoutineScheduler::DrainWakes() {
  // A routine that waits for another one goes on in the pass in which that one ended, whatever
  // frame it suspended in.
  for (std::size_t i = 0; i < wakes_.size(); ++i) {
    auto state = wakes_[i].lock();
    if (state == nullptr || state->Done() || state->running || !ConditionHolds(state->wait)) continue;
    Resume(state);
  }
  wakes_.clear();
}

void RoutineScheduler::RunPass() {
  DrainWakes();
  // Routines started during the pass are appended; they already ran to their first wait and are
  // skipped by Ready because they suspended in this frame.
  for (std::size_t i = 0; i < live_.size(); ++i) {
    auto state = live_[i];
    if (state->Done() || state->running) continue;
    // A limit that passed wins over a wait that is over: the limited work had its time.
    const bool expired = ExpireLimit(*state);
    if (!state->Done() && (expired || Ready(*state))) Resume(state);
    DrainWakes();
  }
  std::erase_if(live_, [](const std::shared_ptr<RoutineState>& state) { return state->Done(); });
}

std::size_t RoutineScheduler::LiveCount() const {
  return static_cast<std::size_t>(
      std::count_if(live_.begin(), live_.end(), [](const auto& state) { return !state->Done(); }));
}

}  // namespace brisk::engine::detail
