#pragma once
// Frame time: scaled and unscaled seconds per frame, totals since start, the global time scale,
// and the wall clock. One instance lives in the Application; the main loop advances it.

#include <chrono>
#include <cstdint>
#include <memory>

#include "engine/Clock.h"

namespace brisk::engine {

class Time {
 public:
  // `clock` is the wall clock handed out by Clock(); null means the system clock.
  explicit Time(std::shared_ptr<Clock> clock = nullptr);

  // Seconds of game time this frame: the unscaled frame time multiplied by the time scale.
  float DeltaTime() const { return deltaTime_; }
  // Seconds of real time this frame (the fixed frame time in tests), whatever the time scale.
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  // Game seconds since the application started (stands still while the time scale is 0).
  double TimeSinceStart() const { return time_; }
  // Real seconds since the application started, summed from unscaled frame times.
  double UnscaledTimeSinceStart() const { return unscaledTime_; }
  // Frames begun so far; the first frame is 1.
  std::int64_t FrameCount() const { return frameCount_; }

  // The global time scale: 1 is normal speed, 0 freezes game time. Never negative.
  float TimeScale() const { return timeScale_; }
  // Sets the time scale; values below 0 are taken as 0. Takes effect from the next frame.
  void SetTimeScale(float scale);

  // The wall clock (the phone's local clock); lives as long as this object.
  const Clock& WallClock() const { return *clock_; }
  // Shorthand for WallClock().Now().
  std::chrono::system_clock::time_point Now() const { return clock_->Now(); }

  // Starts a frame that lasted `unscaledSeconds` of real time. Called by the main loop only.
  void BeginFrame(float unscaledSeconds);

 private:
  std::shared_ptr<Clock> clock_;
  float timeScale_ = 1.0f;
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  std::int64_t frameCount_ = 0;
};

}  // namespace brisk::engine
