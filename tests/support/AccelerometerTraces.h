#pragma once
// Accelerometer traces generated with known steps, for the step detector's tests and benchmark:
// walking at paces from 60 to 180 steps a minute held in the hand, held steady in front of the
// walker (a gentle walk's peaks are small), in a pocket at an angle and turned over mid-walk, and
// the motions that must not count (standing still, knocks, shaking, a bus ride's rumble). Every
// trace is made from a fixed seed, so runs repeat exactly.

#include <string>
#include <vector>

#include "platform/StepDetector.h"

namespace brisk::test {

// How the phone is carried while walking.
enum class Carry { Hand, HeldSteady, PocketAtAngle, TurnedOverMidWalk };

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
// Standing still while the phone is knocked `knocks` times, sharply, a few seconds apart.
AccelerometerTrace KnockTrace(double seconds, int knocks, unsigned seed);
// The phone shaken hard, its rate drifting between `minHz` and `maxHz` shakes a second.
AccelerometerTrace ShakeTrace(double seconds, double minHz, double maxHz, unsigned seed);
// Sitting on a bus: engine rumble, slow sway and the odd bump in the road.
AccelerometerTrace BusRideTrace(double seconds, unsigned seed);

// Every trace above at the paces, ways of carrying and lengths the accuracy table uses: each walk
// from 60 to 180 steps a minute, and each motion that is not walking.
std::vector<AccelerometerTrace> StandardTraces();

}  // namespace brisk::test
