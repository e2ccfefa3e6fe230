#pragma once
// Runs routines: starts them, resumes those whose wait is over once per frame, applies their time
// limits, and ends them.

#include <coroutine>
#include <memory>
#include <vector>

#include "engine/Routine.h"
#include "engine/detail/RoutineState.h"

namespace brisk::engine {
class Time;
}

namespace brisk::engine::detail {

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time) : time_(time) {}
  ~RoutineScheduler();

  const Time& GetTime() const { return time_; }

  // Takes `frame`, runs it up to its first wait and returns its handle.
  RoutineHandle Start(StartableFrame frame, const Component* owner);
  // Records the wait the routine of `state` is suspended at, in `frame`.
  void Suspend(RoutineState& state, std::coroutine_handle<> frame, Wait wait);
  // Has `waiter` looked at again in the routine pass as soon as `target` ends.
  void WakeWhenEnded(RoutineState& waiter, const std::shared_ptr<RoutineState>& target);
  void Stop(RoutineState& state);
  void StopOwnedBy(const Component* owner);
  void StopAll();
  // Resumes every routine whose wait is over (once per frame).
  void RunPass();
  // Routines not yet ended.
  std::size_t LiveCount() const;

 private:
  void Resume(const std::shared_ptr<RoutineState>& state);
  void End(RoutineState& state);
  bool Ready(const RoutineState& state) const;
  // Unwinds the chain to the outermost frame whose time limit passed; false when none did.
  bool ExpireLimit(RoutineState& state);
  void DrainWakes();

  const Time& time_;
  std::vector<std::shared_ptr<RoutineState>> live_;
  std::vector<std::weak_ptr<RoutineState>> wakes_;
};

}  // namespace brisk::engine::detail
