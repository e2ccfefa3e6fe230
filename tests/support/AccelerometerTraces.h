#pragma once
// Accelerometer traces generated with known steps, for the step detector's tests and benchmark:
// walking at several paces held in the hand, in a pocket at an angle and turned over mid-walk,
// and the motions that must not count (standing still, a knock, shaking, a bus ride's rumble).
// Every trace is made from a fixed seed, so runs repeat exactly.

#include <string>
#include <vector>

#include "platform/StepDetector.h"

namespace brisk::test {

// How the phone is carried while walking.
enum class Carry { Hand, PocketAtAngle, TurnedOverMidWalk };

struct AccelerometerTrace {
  std::string name;
  std::vector<platform::AccelerometerSample> samples;  // 50 samples a second
  int trueSteps = 0;     // steps the trace walks; 0 for motion that is not walking
  double seconds = 0.0;  // the trace's length
};

inline constexpr double kTraceRate = 50.0;  // samples a second

// `seconds` of walking at `stepsPerSecond`, carried as given, with sensor noise.
AccelerometerTrace WalkingTrace(double stepsPerSecond, Carry carry, double seconds, unsigned seed);
// The phone lying or held still: gravity and sensor noise.
AccelerometerTrace StandingTrace(double seconds, unsigned seed);
// Standing still with one sharp knock on the phone in the middle.
AccelerometerTrace KnockTrace(double seconds, unsigned seed);
// The phone shaken hard and fast (5 to 7 times a second) for `seconds`.
AccelerometerTrace ShakeTrace(double seconds, unsigned seed);
// Sitting on a bus: engine rumble, slow sway and the odd bump in the road.
AccelerometerTrace BusRideTrace(double seconds, unsigned seed);

// Every trace above, at the lengths the accuracy table uses.
std::vector<AccelerometerTrace> StandardTraces();

}  // namespace brisk::test
