#include "engine/detail/RoutineScheduler.h"

#include <algorithm>
#include <cassert>

#include "engine/Time.h"

namespace brisk::engine::detail {

namespace {
// Sums of fixed frame times drift by a few ulps; a deadline this close counts as reached.
constexpr double kTimeSlack = 1e-7;
}  // namespace

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Start(Routine routine, const Component* owner) {
  auto state = std::make_shared<RoutineState>();
  state->frame = std::exchange(routine.handle_, {});
  state->owner = owner;
  state->scheduler = this;
  state->frame.promise().state = state.get();
  live_.push_back(state);
  Resume(state);
  return RoutineHandle(state);
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state) {
  state->running = true;
  state->frame.resume();
  state->running = false;
  if (state->frame.done() || state->stopRequested) EndFrame(*state);
}

void RoutineScheduler::EndFrame(RoutineState& state) {
  if (!state.frame) return;
  // Clear first: destructors of the routine's locals may look at this state again.
  auto frame = std::exchange(state.frame, {});
  state.wait = {};
  frame.destroy();
  if (auto child = std::move(state.child)) Stop(*child);
}

void RoutineScheduler::Stop(RoutineState& state) {
  if (state.Done()) return;
  if (state.running) {
    // It is on the call stack right now; its frame goes when it next suspends.
    state.stopRequested = true;
    if (auto child = std::move(state.child)) Stop(*child);
    return;
  }
  EndFrame(state);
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
}

bool RoutineScheduler::Ready(RoutineState& state) const {
  const Wait& wait = state.wait;
  if (time_.FrameCount() <= wait.suspendedFrame) return false;
  switch (wait.kind) {
    case Wait::Kind::kNextFrame:
      return true;
    case Wait::Kind::kScaledTime:
      return time_.TimeSinceStart() + kTimeSlack >= wait.deadline;
    case Wait::Kind::kRealTime:
      return time_.UnscaledTimeSinceStart() + kTimeSlack >= wait.deadline;
    case Wait::Kind::kCondition:
      return !wait.condition || wait.condition();
  }
  return true;
}

void RoutineScheduler::RunPass() {
  // Routines started during the pass are appended; they already ran to their first wait and are
  // skipped by Ready because they suspended in this frame.
  for (std::size_t i = 0; i < live_.size(); ++i) {
    auto state = live_[i];
    if (state->Done() || state->running) continue;
    if (Ready(*state)) Resume(state);
  }
  std::erase_if(live_, [](const std::shared_ptr<RoutineState>& state) { return state->Done(); });
}

std::size_t RoutineScheduler::LiveCount() const {
  return static_cast<std::size_t>(
      std::count_if(live_.begin(), live_.end(), [](const auto& state) { return !state->Done(); }));
}

}  // namespace brisk::engine::detail
