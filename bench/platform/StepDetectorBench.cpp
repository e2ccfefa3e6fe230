// What step detection costs per accelerometer sample, and how well it counts: after the timings,
// an accuracy table of every generated trace (true steps, counted steps, error; for motion that is
// not walking, the steps it added per minute).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "platform/StepDetector.h"
#include "support/AccelerometerTraces.h"

namespace {

using namespace brisk;

void BM_StepDetectorPerSample(benchmark::State& state) {
  const test::AccelerometerTrace walk = test::WalkingTrace(1.8, test::Carry::PocketAtAngle, 120.0, 1);
  platform::StepDetector detector;
  double offset = 0.0;
  for (auto _ : state) {
    for (platform::AccelerometerSample sample : walk.samples) {
      sample.time += offset;
      detector.Add(sample);
    }
    offset += walk.seconds + 1.0;
    benchmark::DoNotOptimize(detector.Steps());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(walk.samples.size()));
}
BENCHMARK(BM_StepDetectorPerSample);

void PrintAccuracyTable() {
  std::printf("\n%-40s %8s %8s %9s\n", "trace", "true", "counted", "error");
  for (const test::AccelerometerTrace& trace : test::StandardTraces()) {
    platform::StepDetector detector;
    for (const platform::AccelerometerSample& sample : trace.samples) detector.Add(sample);
    const long long counted = detector.Steps();
    if (trace.trueSteps > 0) {
      std::printf("%-40s %8d %8lld %8.2f%%\n", trace.name.c_str(), trace.trueSteps, counted,
                  100.0 * double(counted - trace.trueSteps) / trace.trueSteps);
    } else {
      std::printf("%-40s %8d %8lld %5.2f/min\n", trace.name.c_str(), 0, counted, double(counted) * 60.0 / trace.seconds);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintAccuracyTable();
  return 0;
}
