#pragma once
// Routines: C++20 coroutines that run step by step on the main loop, owned by the component that
// started them.
//
//   Routine<std::string> FetchName(std::string id) {   // a member function of a component
//     auto request = http.PostForm(url, form);       // anything with `bool IsDone() const`
//     co_await WaitFor(request);
//     co_return GetDataValue(request->Outcome().text, "Name:");
//   }
//   Routine<> Greet(std::string id) {                // Routine<> is Routine<void>
//     std::string name = co_await FetchName(id);     // the child runs at once, inside this routine
//     co_await WaitForSeconds{1.0f};                 // game seconds, frozen at time scale 0
//     co_await NextFrame{};
//   }
//   RoutineHandle handle = StartCoroutine(Greet(id)); // runs at once up to its first wait
//
// Rules:
// - Write routines as member functions or free functions that take their parameters by value.
//   Never write a coroutine lambda: its captures live in the lambda object, which is gone by the
//   time the routine resumes. Reference parameters dangle for the same reason.
// - Make a lambda that captures by value, and any aggregate (`Record{...}` of a struct without
//   constructors), before the co_await that uses it, and name it
//   (`auto job = RunInBackground([text] {...}); co_await std::move(job);`): GCC 12 destroys such a
//   temporary twice when it is made inside a co_await expression. The waits below have
//   constructors and are safe to write in place; so is a lambda that captures only `this`.
// - A routine runs only when it is started (StartCoroutine) or awaited by a running routine; the
//   type is [[nodiscard]] and the build treats a dropped one as an error.
// - Awaiting a child routine runs it as part of the parent: it starts at once, the parent gets the
//   value it co_returns, and the parent resumes in the same frame, at the moment the child ends.
//   Nesting costs no frame beyond the waits the routines really make. Ending the parent ends the
//   child it awaits (innermost first, each frame's locals destroyed).
// - Awaiting a RoutineHandle waits for a routine started elsewhere and yields a bool: true when it
//   ran to its end, false when it was ended from outside (stopped, or its owner went inactive).
//   The waiting routine is resumed as soon as that routine ends, in the same frame.
// - Deactivating or destroying the owner ends its routines. An ended routine never runs another
//   line: its frames are destroyed at the wait they were suspended at, so clean-up belongs in
//   destructors of its locals. A routine that ends its own owner runs on to its next wait.
// - Every other wait lasts at least until the next frame's routine pass, except a condition (or a
//   job, or a routine) that already holds, which goes on at once.
// - Combinators (all of, first of, a time limit) are in WaitCombinators.h; background jobs in
//   BackgroundJob.h.

#include <concepts>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/detail/RoutineState.h"

namespace brisk::engine {

template <class T = void>
class Routine;
class RoutineHandle;

// Waits until the next frame's routine pass.
struct NextFrame {
  auto Awaiter(detail::RoutineState& state) &&;
};

// Waits `seconds` of game (scaled) time; stands still while the time scale is 0.
struct WaitForSeconds {
  explicit WaitForSeconds(float length) : seconds(length) {}
  float seconds = 0.0f;
  auto Awaiter(detail::RoutineState& state) &&;
};

// Waits `seconds` of real (unscaled) time; goes on while the time scale is 0.
struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(float length) : seconds(length) {}
  float seconds = 0.0f;
  auto Awaiter(detail::RoutineState& state) &&;
};

// Waits until `condition` returns true; it is checked once per frame on the main loop.
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> holds) : condition(std::move(holds)) {}
  std::function<bool()> condition;
  auto Awaiter(detail::RoutineState& state) &&;
};

// Anything that reports completion, such as an HTTP request handle.
template <class T>
concept Completable = requires(const T& job) {
  { job.IsDone() } -> std::convertible_to<bool>;
};

// Waits until `job` is done; the wait keeps the job alive. A null job counts as done.
template <Completable T>
WaitUntil WaitFor(std::shared_ptr<T> job) {
  return WaitUntil{[job = std::move(job)] { return job == nullptr || job->IsDone(); }};
}

namespace detail {

struct HandleAccess;

// Called by awaiters: records that the routine of `state` is suspended in `frame` until `wait` is
// over (defined with the scheduler).
void Suspend(RoutineState& state, std::coroutine_handle<> frame, Wait wait);
// Asks the scheduler to look at `waiter` again as soon as `target` ends.
void WakeWhenEnded(RoutineState& waiter, const std::shared_ptr<RoutineState>& target);
// The unscaled seconds since start of the scheduler that runs `state`.
double RealTimeOf(const RoutineState& state);

// Something a routine can await: it turns into an awaiter for the awaiting routine.
template <class W>
concept RoutineWait = requires(W wait, RoutineState& state) { std::move(wait).Awaiter(state); };

// The awaiter of every plain wait (frames, time, conditions).
class WaitAwaiter {
 public:
  WaitAwaiter(RoutineState& state, Wait wait) : state_(&state), wait_(std::move(wait)) {}
  bool await_ready() {
    // A condition that already holds goes on without giving up the frame; time waits always wait.
    return wait_.kind == Wait::Kind::kCondition && wait_.condition && wait_.condition();
  }
  void await_suspend(std::coroutine_handle<> frame) { Suspend(*state_, frame, std::move(wait_)); }
  void await_resume() const noexcept {}

 private:
  RoutineState* state_;
  Wait wait_;
};

// What every routine's promise shares: the routine it runs in, and the parent frame awaiting it.
struct PromiseBase {
  RoutineState* state = nullptr;          // set before the frame first runs
  std::coroutine_handle<> continuation;   // the parent frame, when awaited as a child

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> frame) noexcept {
      // The parent goes on at once, in this very frame; the started routine hands back to the
      // scheduler, which sees it done.
      std::coroutine_handle<> parent = frame.promise().continuation;
      return parent ? parent : std::noop_coroutine();
    }
    void await_resume() const noexcept {}
  };

  std::suspend_always initial_suspend() noexcept { return {}; }
  FinalAwaiter final_suspend() noexcept { return {}; }
  // Exceptions never cross a routine: an escaping one is a programmer error.
  void unhandled_exception() noexcept { std::terminate(); }

  template <RoutineWait W>
  auto await_transform(W wait) {
    return std::move(wait).Awaiter(*state);
  }
};

template <class T>
struct ReturnSlot {
  std::optional<T> value;
  template <class U>
  void return_value(U&& result) {
    value.emplace(std::forward<U>(result));
  }
  T Take() { return std::move(*value); }
};

template <>
struct ReturnSlot<void> {
  void return_void() noexcept {}
  void Take() noexcept {}
};

// A routine's frame ready to be started by the scheduler.
struct StartableFrame {
  std::coroutine_handle<> frame;
  PromiseBase* promise = nullptr;
};

// Runs a child routine inside the awaiting routine and yields its value.
template <class T>
class ChildAwaiter {
 public:
  ChildAwaiter(RoutineState& state, Routine<T> child) : state_(&state), child_(std::move(child)) {}
  bool await_ready() const noexcept { return false; }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
    return child_.Enter(*state_, parent);
  }
  T await_resume() { return child_.TakeValue(); }

 private:
  RoutineState* state_;
  Routine<T> child_;
};

}  // namespace detail

// A started routine, as returned by StartCoroutine. Cheap to copy; may outlive the routine.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  // True once the routine returned or was ended; an empty handle counts as done.
  bool IsDone() const { return state_ == nullptr || state_->Done(); }
  // True when it ran to its end; false while it runs, after it was ended, and for an empty handle.
  bool Finished() const { return state_ != nullptr && state_->finished; }
  // Ends the routine, innermost awaited child first; no-op when done.
  void Stop();
  // True when this handle refers to a routine (running or not).
  explicit operator bool() const { return state_ != nullptr; }

  // Awaited: waits until the routine ends; yields Finished().
  auto Awaiter(detail::RoutineState& waiter) &&;

 private:
  friend class detail::RoutineScheduler;
  friend struct detail::HandleAccess;
  explicit RoutineHandle(std::shared_ptr<detail::RoutineState> state) : state_(std::move(state)) {}
  std::shared_ptr<detail::RoutineState> state_;
};

// The return type of a routine; T is what it co_returns (void by default). A Routine that is never
// started nor awaited is destroyed unrun.
template <class T>
class [[nodiscard]] Routine {
 public:
  struct promise_type : detail::PromiseBase, detail::ReturnSlot<T> {
    Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  // Awaited by a running routine: runs as its child and yields the value it co_returns.
  auto Awaiter(detail::RoutineState& state) && { return detail::ChildAwaiter<T>(state, std::move(*this)); }

  // For the scheduler and the awaiters.
  detail::StartableFrame Release() noexcept {
    Handle frame = std::exchange(handle_, {});
    return {frame, frame ? &frame.promise() : nullptr};
  }
  std::coroutine_handle<> Enter(detail::RoutineState& state, std::coroutine_handle<> parent) noexcept {
    handle_.promise().state = &state;
    handle_.promise().continuation = parent;
    return handle_;
  }
  T TakeValue() { return handle_.promise().Take(); }
  void Reset() noexcept {
    if (handle_) std::exchange(handle_, {}).destroy();
  }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

namespace detail {

// Waits for a routine started elsewhere and yields whether it ran to its end.
struct HandleAccess {
  static const std::shared_ptr<RoutineState>& State(const RoutineHandle& handle) { return handle.state_; }
};

class HandleAwaiter {
 public:
  HandleAwaiter(RoutineState& waiter, std::shared_ptr<RoutineState> target)
      : waiter_(&waiter), target_(std::move(target)) {}
  bool await_ready() const noexcept { return target_ == nullptr || target_->Done(); }
  void await_suspend(std::coroutine_handle<> frame) {
    Suspend(*waiter_, frame, Wait{Wait::Kind::kCondition, 0.0, 0.0, [target = target_] { return target->Done(); }, 0});
    WakeWhenEnded(*waiter_, target_);
  }
  bool await_resume() const noexcept { return target_ != nullptr && target_->finished; }

 private:
  RoutineState* waiter_;
  std::shared_ptr<RoutineState> target_;
};

}  // namespace detail

inline auto NextFrame::Awaiter(detail::RoutineState& state) && {
  return detail::WaitAwaiter(state, detail::Wait{detail::Wait::Kind::kNextFrame, 0.0, 0.0, {}, 0});
}

inline auto WaitForSeconds::Awaiter(detail::RoutineState& state) && {
  return detail::WaitAwaiter(state, detail::Wait{detail::Wait::Kind::kScaledTime, seconds, 0.0, {}, 0});
}

inline auto WaitForSecondsRealtime::Awaiter(detail::RoutineState& state) && {
  return detail::WaitAwaiter(state, detail::Wait{detail::Wait::Kind::kRealTime, seconds, 0.0, {}, 0});
}

inline auto WaitUntil::Awaiter(detail::RoutineState& state) && {
  return detail::WaitAwaiter(state, detail::Wait{detail::Wait::Kind::kCondition, 0.0, 0.0, std::move(condition), 0});
}

inline auto RoutineHandle::Awaiter(detail::RoutineState& waiter) && {
  return detail::HandleAwaiter(waiter, std::move(state_));
}

}  // namespace brisk::engine
