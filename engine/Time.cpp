/*
 * Advances both time totals once per BeginFrame; negative frame times and scales are raised to 0,
 * so neither total runs backwards.
 */
#include "engine/Time.h"

#include <algorithm>

namespace brisk::engine {

Time::Time(std::shared_ptr<Clock> clock) : clock_(clock ? std::move(clock) : std::make_shared<SystemClock>()) {}

void Time::SetTimeScale(float scale) { timeScale_ = std::max(0.0f, scale); }

void Time::BeginFrame(float unscaledSeconds) {
  unscaledDeltaTime_ = std::max(0.0f, unscaledSeconds);
  deltaTime_ = unscaledDeltaTime_ * timeScale_;
  unscaledTime_ += unscaledDeltaTime_;
  time_ += deltaTime_;
  ++frameCount_;
}

}  // namespace brisk::engine
