#pragma once
// A function run on the worker pool whose result a routine awaits on the main loop:
//
//   BackgroundJob<std::string> job = RunInBackground([password] { return HashPassword(password); });
//   std::string verifier = co_await std::move(job);   // resumes on the main loop once it is done
//
// The function runs on another thread: it takes everything it needs by value and touches no state
// of the app or the engine. Its result is handed over once, to the routine that awaits it. A job
// nobody awaits any more still runs to its end; its result is then dropped.

#include <atomic>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/Routine.h"
#include "engine/WorkerPool.h"

namespace brisk::engine {

template <class T>
class BackgroundJob {
 public:
  // What the worker and the main loop share.
  struct State {
    std::atomic<bool> done{false};
    std::optional<T> result;
    bool IsDone() const { return done.load(std::memory_order_acquire); }
  };

  explicit BackgroundJob(std::shared_ptr<State> state) : state_(std::move(state)) {}

  // True once the function returned (its result is then ready to take).
  bool IsDone() const { return state_->IsDone(); }
  // The shared state, for WhenAll / WhenAny.
  const std::shared_ptr<State>& Shared() const { return state_; }

  // Awaited: waits until done, then yields the result.
  auto Awaiter(detail::RoutineState& routine) && {
    struct JobAwaiter {
      detail::WaitAwaiter wait;
      std::shared_ptr<State> state;
      bool await_ready() { return wait.await_ready(); }
      void await_suspend(std::coroutine_handle<> frame) { wait.await_suspend(frame); }
      T await_resume() { return std::move(*state->result); }
    };
    auto state = state_;
    return JobAwaiter{detail::WaitAwaiter(routine, detail::Wait{detail::Wait::Kind::kCondition, 0.0, 0.0,
                                                                [state] { return state->IsDone(); }, 0}),
                      std::move(state_)};
  }

 private:
  std::shared_ptr<State> state_;
};

// Runs `function` on `pool`; its result (a value, not void) is awaited through the returned job.
template <class F, class T = std::invoke_result_t<F&>>
BackgroundJob<T> RunInBackground(WorkerPool& pool, F function) {
  static_assert(!std::is_void_v<T>, "a background job returns its result");
  auto state = std::make_shared<typename BackgroundJob<T>::State>();
  pool.Submit([state, function = std::move(function)]() mutable {
    state->result.emplace(function());
    state->done.store(true, std::memory_order_release);
  });
  return BackgroundJob<T>(std::move(state));
}

}  // namespace brisk::engine
