#pragma once
// The wall clock (the phone's local clock), injectable so tests can set the date and time.

#include <chrono>

namespace brisk::engine {

class Clock {
 public:
  virtual ~Clock() = default;
  // The current wall-clock time.
  virtual std::chrono::system_clock::time_point Now() const = 0;
};

// The machine's own clock.
class SystemClock final : public Clock {
 public:
  std::chrono::system_clock::time_point Now() const override { return std::chrono::system_clock::now(); }
};

// A clock that only moves when told to; starts at `start`.
class FakeClock final : public Clock {
 public:
  explicit FakeClock(std::chrono::system_clock::time_point start = {}) : now_(start) {}
  std::chrono::system_clock::time_point Now() const override { return now_; }
  // Jumps to `time`, forwards or backwards.
  void Set(std::chrono::system_clock::time_point time) { now_ = time; }
  // Moves forward by `step`.
  void Advance(std::chrono::system_clock::duration step) { now_ += step; }

 private:
  std::chrono::system_clock::time_point now_;
};

}  // namespace brisk::engine
