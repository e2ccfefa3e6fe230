#pragma once
// Routines: C++20 coroutines that run step by step on the main loop, owned by the component that
// started them.
//
//   Routine SendData(std::string email) {          // a member function of a component
//     auto request = http.PostForm(url, form);     // anything with `bool IsDone() const`
//     co_await WaitFor(request);
//     co_await WaitForSeconds{1.0f};               // game seconds, frozen at time scale 0
//     co_await NextFrame{};
//   }
//   StartCoroutine(SendData(email));               // runs at once up to its first wait
//
// Rules:
// - Write routines as member functions or free functions that take their parameters by value.
//   Never write a coroutine lambda: its captures live in the lambda object, which is gone by the
//   time the routine resumes. Reference parameters dangle for the same reason.
// - Deactivating or destroying the owner ends its routines. An ended routine never runs another
//   line: its frame is destroyed at the wait it was suspended at, so clean-up belongs in
//   destructors of its locals. A routine that ends its own owner runs on to its next wait.
// - Only the awaitables below can be awaited; each wait lasts at least until the next frame's
//   routine pass, except a condition (or routine, or job) that already holds, which goes on at once.

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace brisk::engine {

class Component;
class Routine;
class RoutineHandle;

namespace detail {
class RoutineState;
class RoutineScheduler;
}  // namespace detail

// Waits until the next frame's routine pass.
struct NextFrame {};

// Waits `seconds` of game (scaled) time; stands still while the time scale is 0.
struct WaitForSeconds {
  float seconds = 0.0f;
};

// Waits `seconds` of real (unscaled) time; goes on while the time scale is 0.
struct WaitForSecondsRealtime {
  float seconds = 0.0f;
};

// Waits until `condition` returns true; it is checked once per frame on the main loop.
struct WaitUntil {
  std::function<bool()> condition;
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

// What a suspended routine waits for; filled in by the awaiter, checked by the scheduler.
struct Wait {
  enum class Kind { kNextFrame, kScaledTime, kRealTime, kCondition };
  Kind kind = Kind::kNextFrame;
  double seconds = 0.0;   // time waits: the length asked for
  double deadline = 0.0;  // time waits: the total time at which the wait is over
  std::function<bool()> condition;
  std::int64_t suspendedFrame = 0;
};

// The awaiter every awaitable turns into inside a routine.
class WaitAwaiter {
 public:
  WaitAwaiter(RoutineState* state, Wait wait) : state_(state), wait_(std::move(wait)) {}
  bool await_ready();
  void await_suspend(std::coroutine_handle<> handle) noexcept;
  void await_resume() const noexcept {}

 private:
  RoutineState* state_;
  Wait wait_;
};

}  // namespace detail

// A started routine, as returned by StartCoroutine. Cheap to copy; may outlive the routine.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  // True once the routine returned or was ended; an empty handle counts as done.
  bool IsDone() const;
  // Ends the routine (and a routine it is awaiting that it started itself); no-op when done.
  void Stop();
  // True when this handle refers to a routine (running or not).
  explicit operator bool() const { return state_ != nullptr; }

 private:
  friend class detail::RoutineScheduler;
  friend class Routine;
  explicit RoutineHandle(std::shared_ptr<detail::RoutineState> state) : state_(std::move(state)) {}
  std::shared_ptr<detail::RoutineState> state_;
};

// The return type of a routine. A Routine that is never started is destroyed unrun.
class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  struct promise_type {
    detail::RoutineState* state = nullptr;  // set by the scheduler before the first step

    Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    // Exceptions never cross a routine: an escaping one is a programmer error.
    void unhandled_exception() noexcept { std::terminate(); }

    detail::WaitAwaiter await_transform(NextFrame wait);
    detail::WaitAwaiter await_transform(WaitForSeconds wait);
    detail::WaitAwaiter await_transform(WaitForSecondsRealtime wait);
    detail::WaitAwaiter await_transform(WaitUntil wait);
    // Waits for a routine that was started elsewhere.
    detail::WaitAwaiter await_transform(RoutineHandle other);
    // Starts `child` under the same owner at once, then waits for it to end.
    detail::WaitAwaiter await_transform(Routine child);
  };

 private:
  friend class detail::RoutineScheduler;
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

}  // namespace brisk::engine
