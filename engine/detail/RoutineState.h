#pragma once
// The bookkeeping behind one started routine: the chain of frames it runs (the started routine and
// the children it awaits), what the innermost one waits for, and its time limits. Shared by the
// awaiters in Routine.h and the scheduler; not part of the engine's API.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace brisk::engine {
class Component;
}

namespace brisk::engine::detail {

class RoutineScheduler;

// What a suspended routine waits for; filled in by the awaiter, checked by the scheduler.
struct Wait {
  enum class Kind { kNone, kNextFrame, kScaledTime, kRealTime, kCondition };
  Kind kind = Kind::kNone;  // kNone: nothing; the routine is resumed at the next chance
  double seconds = 0.0;     // time waits: the length asked for
  double deadline = 0.0;    // time waits: the total time at which the wait is over
  std::function<bool()> condition;
  std::int64_t suspendedFrame = 0;
};

// An awaiter that runs a child under a time limit; the scheduler ends the child when it passes.
class TimeLimitedWait {
 public:
  // Destroys the child's frames; the awaiting frame then resumes as timed out.
  virtual void Expire() noexcept = 0;

 protected:
  ~TimeLimitedWait() = default;
};

struct TimeLimit {
  double deadline = 0.0;           // unscaled seconds since start
  std::coroutine_handle<> frame;   // the frame that set the limit; resumed when it passes
  TimeLimitedWait* wait = nullptr; // the awaiter inside that frame
};

// One started routine. It outlives the coroutine frames so that handles can still ask about it.
class RoutineState {
 public:
  std::coroutine_handle<> root;  // the started routine's frame; null once it ended
  std::coroutine_handle<> leaf;  // the innermost frame of the chain: the one to resume
  const Component* owner = nullptr;  // null: owned by the application
  RoutineScheduler* scheduler = nullptr;
  std::weak_ptr<RoutineState> self;
  Wait wait;
  // Limits set by frames of the chain, outermost first.
  std::vector<TimeLimit> limits;
  // Routines waiting for this one to end; looked at again as soon as it ends.
  std::vector<std::weak_ptr<RoutineState>> waiters;
  bool running = false;
  bool stopRequested = false;
  bool finished = false;  // ran to its end (false: ended from outside, or still running)

  bool Done() const { return !root; }
};

}  // namespace brisk::engine::detail
