#pragma once
// Where a step counter's readings come from: the device's pedometer, a simulated walker, or a
// test's fake. A source takes readings on a thread of its own while it runs and hands each to the
// sink it was started with; StepCounter (StepCounter.h) turns them into reports on the main loop.

#include <cstdint>
#include <functional>
#include <string>

namespace brisk::platform {

// A running total since the source started: steps, and distance in metres.
struct StepReading {
  std::int64_t steps = 0;
  double distance = 0.0;
};

class StepSource {
 public:
  // Called on the source's own thread, one reading at a time, in the order they were taken.
  using Sink = std::function<void(const StepReading& reading)>;

  virtual ~StepSource() = default;

  // False where the device offers no step counting: such a source never takes a reading.
  virtual bool CountsSteps() const = 0;
  // What counts the steps, for the log ("simulated walker", "accelerometer iio:device0").
  virtual std::string Description() const = 0;
  // Starts taking readings, the first of them at once (the total as it stands: the zero point of
  // the subscriptions waiting for it). Main loop; the source must be stopped.
  virtual void Start(Sink sink) = 0;
  // Stops taking readings; the sink is not called once this returns. Main loop.
  virtual void Stop() = 0;
};

// The source on a device with no step counting.
class NoStepSource final : public StepSource {
 public:
  bool CountsSteps() const override { return false; }
  std::string Description() const override { return "no step counter on this device"; }
  void Start(Sink) override {}
  void Stop() override {}
};

// Typical stride, for the distance a pedometer reports with its steps.
inline constexpr double kStrideMetres = 0.72;

}  // namespace brisk::platform
