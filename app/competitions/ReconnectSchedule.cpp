/*
 * Counts down to the next attempt and cuts the wait short when the link returns.
 */
#include "app/competitions/ReconnectSchedule.h"

namespace brisk::app::competitions {

void ReconnectSchedule::Arm(bool reachable) {
  armed_ = true;
  wasReachable_ = reachable;
  secondsLeft_ = kRetrySeconds;
}

bool ReconnectSchedule::Tick(float unscaledSeconds, bool reachable) {
  if (!armed_) return false;
  // Only the change from down to up counts; a link that stayed up waits out the full time.
  const bool linkReturned = reachable && !wasReachable_;
  wasReachable_ = reachable;
  secondsLeft_ -= unscaledSeconds;
  if (!linkReturned && secondsLeft_ > 0.0f) return false;
  armed_ = false;
  return true;
}

}  // namespace brisk::app::competitions
