#pragma once
// Runs routines: starts them, resumes those whose wait is over once per frame, and ends them.

#include <coroutine>
#include <memory>
#include <vector>

#include "engine/Routine.h"

namespace brisk::engine {
class Time;
}

namespace brisk::engine::detail {

class RoutineScheduler;

// One routine's bookkeeping; outlives the coroutine frame so handles can still ask IsDone.
class RoutineState {
 public:
  Routine::Handle frame;            // null once the routine ended
  const Component* owner = nullptr; // null: owned by the application
  RoutineScheduler* scheduler = nullptr;
  Wait wait;
  std::shared_ptr<RoutineState> child;  // a routine it started by awaiting it, ended with it
  bool running = false;
  bool stopRequested = false;

  bool Done() const { return !frame; }
};

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time) : time_(time) {}
  ~RoutineScheduler();

  const Time& GetTime() const { return time_; }

  // Takes `routine`, runs it up to its first wait and returns its handle.
  RoutineHandle Start(Routine routine, const Component* owner);
  void Stop(RoutineState& state);
  void StopOwnedBy(const Component* owner);
  void StopAll();
  // Resumes every routine whose wait is over (once per frame).
  void RunPass();
  // Routines not yet ended.
  std::size_t LiveCount() const;

 private:
  void Resume(const std::shared_ptr<RoutineState>& state);
  void EndFrame(RoutineState& state);
  bool Ready(RoutineState& state) const;

  const Time& time_;
  std::vector<std::shared_ptr<RoutineState>> live_;
};

}  // namespace brisk::engine::detail
