#include "engine/Routine.h"

#include <cassert>

#include "engine/Time.h"
#include "engine/detail/RoutineScheduler.h"

namespace brisk::engine {

namespace detail {

bool WaitAwaiter::await_ready() {
  // A condition that already holds goes on without giving up the frame; time waits always wait.
  return wait_.kind == Wait::Kind::kCondition && wait_.condition && wait_.condition();
}

void WaitAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
  assert(state_ != nullptr && "a routine must be started through StartCoroutine");
  const Time& time = state_->scheduler->GetTime();
  wait_.suspendedFrame = time.FrameCount();
  if (wait_.kind == Wait::Kind::kScaledTime) wait_.deadline = time.TimeSinceStart() + wait_.seconds;
  if (wait_.kind == Wait::Kind::kRealTime) wait_.deadline = time.UnscaledTimeSinceStart() + wait_.seconds;
  state_->wait = std::move(wait_);
}

}  // namespace detail

bool RoutineHandle::IsDone() const { return state_ == nullptr || state_->Done(); }

void RoutineHandle::Stop() {
  if (state_ && !state_->Done()) state_->scheduler->Stop(*state_);
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

using detail::Wait;
using detail::WaitAwaiter;

WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
  return WaitAwaiter(state, Wait{Wait::Kind::kNextFrame, 0.0, 0.0, {}, 0});
}

WaitAwaiter Routine::promise_type::await_transform(WaitForSeconds wait) {
  return WaitAwaiter(state, Wait{Wait::Kind::kScaledTime, wait.seconds, 0.0, {}, 0});
}

WaitAwaiter Routine::promise_type::await_transform(WaitForSecondsRealtime wait) {
  return WaitAwaiter(state, Wait{Wait::Kind::kRealTime, wait.seconds, 0.0, {}, 0});
}

WaitAwaiter Routine::promise_type::await_transform(WaitUntil wait) {
  return WaitAwaiter(state, Wait{Wait::Kind::kCondition, 0.0, 0.0, std::move(wait.condition), 0});
}

WaitAwaiter Routine::promise_type::await_transform(RoutineHandle other) {
  auto done = [other] { return other.IsDone(); };
  return WaitAwaiter(state, Wait{Wait::Kind::kCondition, 0.0, 0.0, std::move(done), 0});
}

WaitAwaiter Routine::promise_type::await_transform(Routine child) {
  RoutineHandle started = state->scheduler->Start(std::move(child), state->owner);
  if (!started.IsDone()) state->child = started.state_;
  return await_transform(std::move(started));
}

}  // namespace brisk::engine
