#pragma once
// Counts walking steps in a stream of accelerometer samples. No device code: samples come from
// whatever reads the sensor (IioAccelerometer, SdlAccelerometer) or from a test's generated trace.
//
// How it works, per sample:
// - The length of the acceleration vector is used, so the phone's orientation does not matter
//   (hand, pocket at an angle, turned over mid-walk).
// - A slow average of that length (gravity, about 9.81 m/s^2) is taken off, and a low-pass filter
//   smooths what is left to the band of walking (below about 3.5 Hz).
// - A step is a rise above the upper threshold after the signal went below the lower one
//   (hysteresis, so a step's own ripples count once). The thresholds follow the recent step size
//   (adaptive) and never drop below a floor that sensor noise and a vehicle's rumble stay under.
// - Steps must come at a walker's pace: a rise sooner than kMinStepInterval after the last one
//   (shaking) or later than kMaxStepInterval (a pause) breaks the run, and a run is counted only
//   once kStepsToConfirm steps in a row have kept that pace; then its first steps count too. A
//   single knock therefore never counts, and a stray rise costs at most one pending step.
//
//   StepDetector detector;
//   for (const AccelerometerSample& sample : samples) detector.Add(sample);
//   detector.Steps();  // walking steps counted so far

#include <cstdint>

namespace brisk::platform {

// One accelerometer reading: seconds on any steady clock, and the axes in m/s^2.
struct AccelerometerSample {
  double time = 0.0;
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

class StepDetector {
 public:
  // Pace limits of walking: 3.5 steps a second at most (a brisk 180 a minute has room; shaking at
  // 4 a second has none), a pause of 1.2 s ends a run.
  static constexpr double kMinStepInterval = 0.28;
  static constexpr double kMaxStepInterval = 1.2;
  static constexpr int kStepsToConfirm = 5;

  // Feeds one sample; samples must come in time order (an older one is ignored).
  void Add(const AccelerometerSample& sample);
  // Walking steps counted since construction or Reset().
  std::int64_t Steps() const { return steps_; }
  // Forgets the filters, the run and the count.
  void Reset() { *this = StepDetector(); }

 private:
  void OnRise(double time);

  bool started_ = false;
  double lastTime_ = 0.0;
  double gravity_ = 0.0;    // slow average of the vector length
  double band_ = 0.0;       // first low-pass stage
  double smooth_ = 0.0;     // the walking band after both stages
  double stepSize_ = 0.0;   // recent peak height, for the adaptive threshold
  double peak_ = 0.0;       // highest value since the last rise
  bool armed_ = false;      // the signal went below the lower threshold since the last rise
  double lastRise_ = -1.0;  // time of the last rise; negative before the first
  double lastInterval_ = 0.0;
  int run_ = 0;             // rises in a row at a walker's pace
  std::int64_t steps_ = 0;
};

}  // namespace brisk::platform
