#include "platform/StepDetector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "support/AccelerometerTraces.h"
#include "support/TableCase.h"

namespace brisk::test {
namespace {

std::int64_t CountSteps(const AccelerometerTrace& trace) {
  platform::StepDetector detector;
  for (const platform::AccelerometerSample& sample : trace.samples) detector.Add(sample);
  return detector.Steps();
}

// Every generated walk, 60 to 180 steps a minute in the hand, held steady, in a pocket and turned
// over, is counted within 3% of its true steps; standing, knocks, shaking and a bus's rumble count
// none at all.
TEST(StepDetectorTest, EveryTraceIsCountedWithinItsBound) {
  for (const AccelerometerTrace& trace : StandardTraces()) {
    const TableCase row(trace.name);
    const std::int64_t counted = CountSteps(trace);
    if (trace.trueSteps > 0) {
      EXPECT_LE(std::abs(counted - trace.trueSteps), 0.03 * trace.trueSteps)
          << "counted " << counted << " of " << trace.trueSteps;
    } else {
      EXPECT_EQ(counted, 0);
    }
  }
}

TEST(StepDetectorTest, SamplesOutOfOrderAreIgnoredAndResetForgets) {
  const AccelerometerTrace walk = WalkingTrace(1.8, Carry::Hand, 20.0, 3);
  platform::StepDetector detector;
  for (const platform::AccelerometerSample& sample : walk.samples) {
    detector.Add(sample);
    // Lies half a second behind the sample just added, so time jumps back after each real one.
    detector.Add({sample.time - 0.5, 40.0f, 0.0f, 0.0f});  // a stale sample would look like a knock
  }
  EXPECT_NEAR(double(detector.Steps()), walk.trueSteps, 0.03 * walk.trueSteps);
  detector.Reset();
  EXPECT_EQ(detector.Steps(), 0);
}

// A walk interrupted by a pause of several seconds counts both halves.
TEST(StepDetectorTest, APauseEndsARunAndTheNextWalkCountsFromItsFirstStep) {
  AccelerometerTrace first = WalkingTrace(2.0, Carry::Hand, 15.0, 5);
  const AccelerometerTrace second = WalkingTrace(2.0, Carry::Hand, 15.0, 6);
  const AccelerometerTrace pause = StandingTrace(5.0, 7);
  auto append = [&first](const AccelerometerTrace& more) {
    // Places the added trace one sample period after the last sample. Without the offset its times
    // would run backwards and the detector would ignore those samples.
    const double offset = first.samples.back().time + 1.0 / kTraceRate;
    for (platform::AccelerometerSample sample : more.samples) {
      sample.time += offset;
      first.samples.push_back(sample);
    }
  };
  append(pause);
  append(second);
  // append adds samples but leaves trueSteps alone, so first still holds the count of its own
  // walk.
  const int truth = first.trueSteps + second.trueSteps;
  EXPECT_NEAR(double(CountSteps(first)), truth, 0.03 * truth);
}

}  // namespace
}  // namespace brisk::test
