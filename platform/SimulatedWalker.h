#pragma once
// A simulated walker, the step source for demos and scripted sessions on devices with no sensor.
// It walks steadily at a pace (steps a minute, 0 stands still) and walks extra steps on request
// (Walk), each taken on its own thread like a real pedometer's readings, so that they reach the
// app by the same path: the queue of StepCounter and the main loop.

#include <cstdint>

#include "platform/StepSource.h"
#include "platform/detail/SourceThread.h"

namespace brisk::platform {

class SimulatedWalker final : public StepSource {
 public:
  // Requested steps are taken in readings of at most this many, one reading a few milliseconds.
  static constexpr int kStepsPerReading = 50;

  explicit SimulatedWalker(double stepsPerMinute = 0.0) : stepsPerMinute_(stepsPerMinute) {}
  ~SimulatedWalker() override { Stop(); }
  SimulatedWalker(const SimulatedWalker&) = delete;
  SimulatedWalker& operator=(const SimulatedWalker&) = delete;

  bool CountsSteps() const override { return true; }
  std::string Description() const override;
  void Start(Sink sink) override;
  void Stop() override;

  // Walks `steps` more steps soon (any thread); they are taken while the walker runs, and wait
  // for the next start when it is stopped. Negative counts are ignored.
  void Walk(int steps);
  double StepsPerMinute() const { return stepsPerMinute_; }

 private:
  void Run(Sink sink);

  const double stepsPerMinute_;
  // Under the thread's lock:
  std::int64_t pending_ = 0;  // steps asked for and not yet taken
  StepReading total_;         // the running total, kept across stops
  detail::SourceThread thread_;  // last: it stops before the state it reads goes
};

}  // namespace brisk::platform
