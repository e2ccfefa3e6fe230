// What counting steps costs: step detection per accelerometer sample, and the step counter's
// per-frame hand-over on the main loop (an idle frame, and a frame with readings queued). After
// the timings, an accuracy table of every generated trace (true steps, counted steps, error; for
// motion that is not walking, the steps it added per minute).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "platform/FakeStepSource.h"
#include "platform/StepCounter.h"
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

// One frame of the step counter with one subscriber, as the tracker is: `state.range(0)` readings
// taken (the device thread's share of the cost, under the same lock) and handed over by Pump().
void BM_StepCounterPumpPerFrame(benchmark::State& state) {
  auto owned = std::make_unique<platform::FakeStepSource>();
  platform::FakeStepSource& source = *owned;
  platform::StepCounter counter(std::move(owned));
  int last = 0;
  counter.Subscribe([&last](int steps, double) { last = steps; });
  std::int64_t total = 0;
  source.Take(total);
  counter.Pump();
  const int readings = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int i = 0; i < readings; ++i) source.Take(++total);
    counter.Pump();
    benchmark::DoNotOptimize(last);
  }
}
BENCHMARK(BM_StepCounterPumpPerFrame)->Arg(0)->Arg(4);

void PrintAccuracyTable() {
  std::printf("\n%-48s %8s %8s %9s\n", "trace", "true", "counted", "error");
  for (const test::AccelerometerTrace& trace : test::StandardTraces()) {
    platform::StepDetector detector;
    for (const platform::AccelerometerSample& sample : trace.samples) detector.Add(sample);
    const long long counted = detector.Steps();
    if (trace.trueSteps > 0) {
      std::printf("%-48s %8d %8lld %8.2f%%\n", trace.name.c_str(), trace.trueSteps, counted,
                  100.0 * double(counted - trace.trueSteps) / trace.trueSteps);
    } else {
      const double perMinute = double(counted) * 60.0 / trace.seconds;
      std::printf("%-48s %8d %8lld %5.2f/min\n", trace.name.c_str(), 0, counted, perMinute);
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
