#pragma once
// When the main menu asks an unreachable server again: every kRetrySeconds of real time, and at
// once when the device's network link comes back. Real time, because the no-internet overlay
// stops game time while the link is down.

namespace brisk::app::competitions {

class ReconnectSchedule {
 public:
  static constexpr float kRetrySeconds = 30.0f;

  // Starts the wait after a failed attempt; `reachable` is the link's state at that moment.
  void Arm(bool reachable);
  // Stops waiting (an attempt is running, or the server answered).
  void Disarm() { armed_ = false; }
  bool Armed() const { return armed_; }

  // Advances the wait by `unscaledSeconds`. True, once, when an attempt is due: the wait has run
  // out, or the link has just come back. Disarms itself then.
  bool Tick(float unscaledSeconds, bool reachable);

 private:
  bool armed_ = false;
  bool wasReachable_ = true;
  float secondsLeft_ = 0.0f;
};

}  // namespace brisk::app::competitions
