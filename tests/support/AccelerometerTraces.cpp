#include "support/AccelerometerTraces.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cmath>
#include <random>

namespace brisk::test {
namespace {

using Vec3 = std::array<double, 3>;
using Rotation = std::array<Vec3, 3>;

constexpr double kPi = 3.14159265358979323846;
constexpr double kGravity = 9.81;
constexpr double kSensorNoise = 0.15;  // m/s^2 on each axis, a typical phone sensor

// Zero angles give the identity. With pitch 0.6 and roll 0.1, gravity alone reads about (5.5,
// -1.0, 8.1): spread over three axes, but still 9.81 long.
Rotation AboutAxes(double pitch, double roll) {
  const double cp = std::cos(pitch), sp = std::sin(pitch), cr = std::cos(roll), sr = std::sin(roll);
  // Roll about x after pitch about y.
  return {Vec3{cp, sp * sr, sp * cr}, Vec3{0.0, cr, -sr}, Vec3{-sp, cp * sr, cp * cr}};
}

Vec3 Apply(const Rotation& r, const Vec3& v) {
  return {r[0][0] * v[0] + r[0][1] * v[1] + r[0][2] * v[2], r[1][0] * v[0] + r[1][1] * v[1] + r[1][2] * v[2],
          r[2][0] * v[0] + r[2][1] * v[1] + r[2][2] * v[2]};
}

// Samples of `seconds` at the trace rate; `world(t)` gives the acceleration the phone feels in
// the world's frame (z up, gravity included), `orientation(t)` turns it into the phone's frame.
template <class World, class Orientation>
std::vector<platform::AccelerometerSample> Sample(double seconds, std::mt19937& random, World world,
                                                  Orientation orientation) {
  std::normal_distribution<double> noise(0.0, kSensorNoise);
  std::vector<platform::AccelerometerSample> samples;
  // The fraction is cut off: 120 s gives 6000 samples, the last at 119.98 s.
  const int count = static_cast<int>(seconds * kTraceRate);
  samples.reserve(count);
  for (int i = 0; i < count; ++i) {
    const double t = i / kTraceRate;
    const Vec3 felt = Apply(orientation(t), world(t));
    // Noise is added after the rotation because it belongs to the sensor's own axes. Braces
    // evaluate left to right, so x, y and z take their draws in a fixed order and a seed repeats
    // exactly.
    samples.push_back({t, float(felt[0] + noise(random)), float(felt[1] + noise(random)),
                       float(felt[2] + noise(random))});
  }
  return samples;
}

Rotation Level(double) { return AboutAxes(0.0, 0.0); }

}  // namespace

AccelerometerTrace WalkingTrace(double stepsPerSecond, Carry carry, double seconds, unsigned seed) {
  std::mt19937 random(seed);
  // Step times with a walker's natural unevenness (about 4% of an interval).
  std::normal_distribution<double> jitter(0.0, 0.04 / stepsPerSecond);
  std::vector<double> stepTimes;
  for (double t = 0.3; t < seconds - 0.3; t += 1.0 / stepsPerSecond + jitter(random)) stepTimes.push_back(t);

  // A pocket swings with the thigh: stronger, with more of the second harmonic. A phone held
  // steady in front of the walker feels the least: at a gentle 70 steps a minute its vertical
  // peaks are near 0.75 m/s^2. Faster steps land harder.
  const bool pocket = carry == Carry::PocketAtAngle;
  const bool steady = carry == Carry::HeldSteady;
  const double vertical = pocket   ? 3.4
                          : steady ? 0.8 + 0.5 * (stepsPerSecond - 70.0 / 60.0)
                                   : 1.9 + 0.5 * (stepsPerSecond - 1.4);
  const double harmonic = pocket ? 0.45 : 0.25;
  const double forward = pocket ? 2.2 : steady ? 0.3 : 0.9;
  const double sway = steady ? 0.2 : 0.6;

  auto world = [&](double t) {
    // Which step we are in, and how far through it.
    auto next = std::upper_bound(stepTimes.begin(), stepTimes.end(), t);
    Vec3 a{0.0, 0.0, kGravity};
    if (next == stepTimes.begin() || next == stepTimes.end()) return a;
    const double start = *(next - 1);
    const double phase = (t - start) / (*next - start);
    const double index = double(next - stepTimes.begin());
    a[2] += vertical * (std::sin(2 * kPi * phase) + harmonic * std::sin(4 * kPi * phase + 0.8));
    a[0] += forward * std::sin(2 * kPi * phase + kPi / 2);
    a[1] += sway * std::sin(kPi * (index + phase));  // sway from foot to foot
    return a;
  };
  auto orientation = [&](double t) {
    switch (carry) {
      case Carry::Hand:
      case Carry::HeldSteady:
        return AboutAxes(0.6, 0.1);  // tilted towards the face
      case Carry::PocketAtAngle:
        return AboutAxes(1.35, 0.5);
      case Carry::TurnedOverMidWalk: {
        // Turned over in the hand over one second halfway through.
        const double turn = std::clamp(t - seconds / 2, 0.0, 1.0);
        return AboutAxes(0.6, 0.1 + kPi * (0.5 - 0.5 * std::cos(kPi * turn)));
      }
    }
    return Level(t);
  };
  auto turning = [&](double t) {
    Vec3 a = world(t);
    if (carry == Carry::TurnedOverMidWalk) {
      // The hand's own movement while turning the phone.
      const double turn = t - seconds / 2;
      if (turn > 0.0 && turn < 1.0) a[0] += 1.5 * std::sin(2 * kPi * turn);
    }
    return a;
  };

  AccelerometerTrace trace;
  const char* how = carry == Carry::Hand            ? "hand"
                    : carry == Carry::HeldSteady    ? "held steady"
                    : carry == Carry::PocketAtAngle ? "pocket at an angle"
                                                    : "turned over";
  char name[96];
  std::snprintf(name, sizeof name, "walking %.0f steps a minute, %s", stepsPerSecond * 60.0, how);
  trace.name = name;
  trace.samples = Sample(seconds, random, turning, orientation);
  trace.trueSteps = static_cast<int>(stepTimes.size()) - 1;  // the steps between the first and last foot fall
  trace.seconds = seconds;
  return trace;
}

AccelerometerTrace StandingTrace(double seconds, unsigned seed) {
  std::mt19937 random(seed);
  // The trace keeps the default trueSteps of 0, as do the other motions below that are not
  // walking.
  AccelerometerTrace trace;
  trace.name = "standing still";
  // A hand's slight tremor on top of the noise.
  trace.samples = Sample(
      seconds, random, [](double t) { return Vec3{0.08 * std::sin(2 * kPi * 8.0 * t), 0.0, kGravity}; },
      [](double) { return AboutAxes(0.6, 0.1); });
  trace.seconds = seconds;
  return trace;
}

AccelerometerTrace KnockTrace(double seconds, int knocks, unsigned seed) {
  std::mt19937 random(seed);
  // Knocks land 1.5 to 4 seconds apart, from the trace's first seconds on.
  std::uniform_real_distribution<double> gap(1.5, 4.0);
  std::vector<double> at;
  for (double t = 2.0; static_cast<int>(at.size()) < knocks && t < seconds - 0.3; t += gap(random)) at.push_back(t);
  AccelerometerTrace trace;
  trace.name = knocks == 1 ? "one sharp knock" : std::to_string(knocks) + " sharp knocks";
  trace.samples = Sample(
      seconds, random,
      [at](double t) {
        Vec3 a{0.0, 0.0, kGravity};
        for (double knock : at) {
          const double since = t - knock;
          if (since >= 0.0 && since < 0.3) a[2] += 30.0 * std::exp(-since / 0.04) * std::cos(2 * kPi * 18.0 * since);
        }
        return a;
      },
      Level);
  trace.seconds = seconds;
  return trace;
}

AccelerometerTrace ShakeTrace(double seconds, double minHz, double maxHz, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> rate(minHz, maxHz);
  const double a = rate(random), b = rate(random);
  AccelerometerTrace trace;
  char name[64];
  std::snprintf(name, sizeof name, "shaken %.0f to %.0f times a second", minHz, maxHz);
  trace.name = name;
  trace.samples = Sample(
      seconds, random,
      [a, b, seconds](double t) {
        // The rate drifts between two values across the shake; the phase follows the rate.
        const double phase = 2 * kPi * (a * t + (b - a) * t * t / (2 * seconds));
        const double s = std::sin(phase);
        return Vec3{14.0 * s, 4.0 * std::sin(phase + 1.0), kGravity + 6.0 * s};
      },
      Level);
  trace.seconds = seconds;
  return trace;
}

AccelerometerTrace BusRideTrace(double seconds, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> when(0.0, seconds);
  std::vector<double> bumps;
  // One bump for each full 12 s, so 300 s gets 25 and less than 12 s gets none. The times are
  // unsorted and may lie close together, in which case their effects add up.
  for (int i = 0; i < static_cast<int>(seconds / 12.0); ++i) bumps.push_back(when(random));
  AccelerometerTrace trace;
  trace.name = "bus ride rumble";
  trace.samples = Sample(
      seconds, random,
      [bumps](double t) {
        Vec3 a{0.5 * std::sin(2 * kPi * 0.4 * t), 0.3 * std::sin(2 * kPi * 0.7 * t + 2.0),
               kGravity + 0.5 * std::sin(2 * kPi * 13.0 * t) + 0.35 * std::sin(2 * kPi * 1.1 * t)};
        for (double bump : bumps) {
          const double since = t - bump;
          // Being a sine, a bump starts from zero. After 0.8 s its envelope is down to about 0.05,
          // below the noise, so the cut does not show.
          if (since >= 0.0 && since < 0.8) a[2] += 2.5 * std::exp(-since / 0.2) * std::sin(2 * kPi * 2.5 * since);
        }
        return a;
      },
      [](double) { return AboutAxes(1.1, 0.3); });
  trace.seconds = seconds;
  return trace;
}

std::vector<AccelerometerTrace> StandardTraces() {
  std::vector<AccelerometerTrace> traces;
  unsigned seed = 11;
  // Paces in steps a minute.
  for (double pace : {60.0, 84.0, 108.0, 132.0, 150.0, 180.0}) {
    traces.push_back(WalkingTrace(pace / 60.0, Carry::Hand, 120.0, seed++));
  }
  for (double pace : {60.0, 70.0, 90.0, 120.0}) traces.push_back(WalkingTrace(pace / 60.0, Carry::HeldSteady, 120.0, seed++));
  for (double pace : {60.0, 84.0, 120.0, 150.0, 180.0}) {
    traces.push_back(WalkingTrace(pace / 60.0, Carry::PocketAtAngle, 120.0, seed++));
  }
  for (double pace : {96.0, 138.0}) traces.push_back(WalkingTrace(pace / 60.0, Carry::TurnedOverMidWalk, 120.0, seed++));
  traces.push_back(StandingTrace(120.0, seed++));
  traces.push_back(KnockTrace(60.0, 1, seed++));
  traces.push_back(KnockTrace(60.0, 12, seed++));
  traces.push_back(ShakeTrace(10.0, 4.0, 4.5, seed++));
  traces.push_back(ShakeTrace(10.0, 5.0, 7.0, seed++));
  traces.push_back(ShakeTrace(10.0, 8.0, 10.0, seed++));
  traces.push_back(BusRideTrace(300.0, seed++));
  return traces;
}

}  // namespace brisk::test
