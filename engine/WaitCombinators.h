#pragma once
// Waits made of other waits:
//
//   co_await WhenAll(handle, request, Other());   // every one of them done
//   std::size_t first = co_await WhenAny(a, b);   // the index of the first one done
//   std::optional<int> n = co_await WithTimeLimit(2.0f, Count());  // empty when 2 s passed first
//   bool inTime = co_await WithTimeLimit(2.0f, WaitFor(request));  // a void wait gives a bool
//
// WhenAll and WhenAny take routine handles, anything Completable held by shared_ptr (HTTP requests,
// screen loads) or by value (background jobs), and Routine<> children. A child given to them is started
// at once under the awaiting routine's owner and ended when the awaiting routine ends; WhenAny ends
// the children that did not come first. They are looked at again as soon as a routine among them
// ends, and otherwise once per frame.
//
// WithTimeLimit counts real (unscaled) seconds, so a frozen time scale does not stretch it. When the
// limit passes first, what it wraps is ended (a child routine's frames are destroyed, innermost
// first) and the awaiting routine resumes with an empty optional, or false for a void wait.

#include <cstddef>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/Routine.h"

namespace brisk::engine {

namespace detail {

// Starts `frame` as a routine of its own under `owner`, running it up to its first wait (defined
// with the scheduler).
RoutineHandle StartUnder(RoutineState& parent, StartableFrame frame);

// One member of WhenAll / WhenAny: something to ask IsDone, or a child still to be started.
class WaitMember {
 public:
  WaitMember(RoutineHandle handle) : handle_(std::move(handle)) {}
  template <Completable T>
  WaitMember(std::shared_ptr<T> job) : done_([job = std::move(job)] { return job == nullptr || job->IsDone(); }) {}
  WaitMember(Routine<> child) : child_(std::move(child)) {}
  // Anything else that reports completion by value, such as a BackgroundJob.
  template <Completable T>
  WaitMember(T job) : done_([job = std::move(job)] { return job.IsDone(); }) {}

  // Starts a child member under `parent`; other members are left as they are.
  void Start(RoutineState& parent) {
    if (child_) {
      handle_ = StartUnder(parent, child_->Release());
      child_.reset();
      startedHere_ = true;
    }
  }
  bool IsDone() const { return done_ ? done_() : handle_.IsDone(); }
  // Ends a child this member started; handles and jobs from elsewhere are left alone.
  void EndIfStartedHere() {
    if (startedHere_) handle_.Stop();
  }
  const RoutineHandle& Handle() const { return handle_; }

 private:
  RoutineHandle handle_;
  std::function<bool()> done_;
  std::optional<Routine<>> child_;
  bool startedHere_ = false;
};

template <bool kAll>
class GroupAwaiter {
 public:
  GroupAwaiter(RoutineState& state, std::vector<WaitMember> members) : state_(&state), members_(std::move(members)) {
    for (WaitMember& member : members_) member.Start(*state_);
  }
  GroupAwaiter(GroupAwaiter&&) = default;
  ~GroupAwaiter() { EndChildren(); }

  bool await_ready() const { return Holds(); }
  void await_suspend(std::coroutine_handle<> frame) {
    Suspend(*state_, frame, Wait{Wait::Kind::kCondition, 0.0, 0.0, [this] { return Holds(); }, 0});
    for (const WaitMember& member : members_) {
      if (auto target = HandleAccess::State(member.Handle())) WakeWhenEnded(*state_, target);
    }
  }
  auto await_resume() {
    if constexpr (kAll) {
      EndChildren();
    } else {
      const std::size_t first = FirstDone();
      EndChildren();
      return first;
    }
  }

 private:
  bool Holds() const {
    if constexpr (kAll) {
      for (const WaitMember& member : members_) {
        if (!member.IsDone()) return false;
      }
      return true;
    } else {
      return members_.empty() || FirstDone() < members_.size();
    }
  }
  std::size_t FirstDone() const {
    for (std::size_t i = 0; i < members_.size(); ++i) {
      if (members_[i].IsDone()) return i;
    }
    return members_.size();
  }
  void EndChildren() {
    for (WaitMember& member : members_) member.EndIfStartedHere();
  }

  RoutineState* state_;
  std::vector<WaitMember> members_;
};

template <bool kAll>
struct Group {
  std::vector<WaitMember> members;
  auto Awaiter(RoutineState& state) && { return GroupAwaiter<kAll>(state, std::move(members)); }
};

// The value a wait yields when awaited.
template <class W>
using AwaitResult = decltype(std::declval<W>().Awaiter(std::declval<RoutineState&>()).await_resume());

template <class T>
using LimitedResult = std::conditional_t<std::is_void_v<T>, bool, std::optional<T>>;

// Runs a child under a time limit set by the awaiting frame.
template <class T>
class TimeLimitAwaiter final : public TimeLimitedWait {
 public:
  TimeLimitAwaiter(RoutineState& state, float seconds, Routine<T> child)
      : state_(&state), seconds_(seconds), child_(std::move(child)) {}
  TimeLimitAwaiter(TimeLimitAwaiter&&) = default;

  bool await_ready() const noexcept { return false; }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) {
    state_->limits.push_back(TimeLimit{RealTimeOf(*state_) + seconds_, parent, this});
    return child_.Enter(*state_, parent);
  }
  LimitedResult<T> await_resume() {
    if (!timedOut_ && !state_->limits.empty() && state_->limits.back().wait == this) state_->limits.pop_back();
    if constexpr (std::is_void_v<T>) {
      return !timedOut_;
    } else {
      if (timedOut_) return std::nullopt;
      return child_.TakeValue();
    }
  }
  void Expire() noexcept override {
    timedOut_ = true;
    child_.Reset();
  }

 private:
  RoutineState* state_;
  float seconds_;
  Routine<T> child_;
  bool timedOut_ = false;
};

template <class T>
struct TimeLimited {
  float seconds;
  Routine<T> child;
  auto Awaiter(RoutineState& state) && { return TimeLimitAwaiter<T>(state, seconds, std::move(child)); }
};

// Awaits `wait` inside a routine of its own, so that a time limit can end it like any child.
template <RoutineWait W>
Routine<AwaitResult<W>> AwaitInChild(W wait) {
  if constexpr (std::is_void_v<AwaitResult<W>>) {
    co_await std::move(wait);
  } else {
    co_return co_await std::move(wait);
  }
}

}  // namespace detail

// Waits until every member is done.
template <class... Members>
detail::Group<true> WhenAll(Members... members) {
  std::vector<detail::WaitMember> list;
  (list.emplace_back(std::move(members)), ...);
  return {std::move(list)};
}

// Waits until one member is done; yields the index of the first one done (in argument order).
template <class... Members>
detail::Group<false> WhenAny(Members... members) {
  std::vector<detail::WaitMember> list;
  (list.emplace_back(std::move(members)), ...);
  return {std::move(list)};
}

// Runs `child` for at most `seconds` of real time.
template <class T>
detail::TimeLimited<T> WithTimeLimit(float seconds, Routine<T> child) {
  return {seconds, std::move(child)};
}

// Waits for `wait` for at most `seconds` of real time.
template <detail::RoutineWait W>
auto WithTimeLimit(float seconds, W wait) {
  return WithTimeLimit(seconds, detail::AwaitInChild(std::move(wait)));
}

}  // namespace brisk::engine
