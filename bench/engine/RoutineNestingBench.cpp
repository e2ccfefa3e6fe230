// The nesting probe: how many frames pass between a leaf routine's end and the resume of the
// caller that awaits it through N levels of routines that only await the level below. Reported as
// the counter "frames_after_leaf" (0 means the caller goes on in the frame the leaf ends) and
// "frames_to_caller" (from the start; the leaf itself waits one frame), with the time one such
// chain costs to start, run and end.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/Application.h"

namespace {

using namespace brisk::engine;

class Probe : public Component {
 public:
  std::int64_t leafEnded = -1;
  std::int64_t callerResumed = -1;

  Routine<> Leaf() {
    co_await NextFrame{};
    leafEnded = App().GetTime().FrameCount();
  }
  Routine<> Level(int depth) {
    if (depth == 0) {
      co_await Leaf();
    } else {
      co_await Level(depth - 1);
    }
  }
  // `levels` awaits between the caller and the leaf (at least 2).
  Routine<> Caller(int levels) {
    co_await Level(levels - 2);
    callerResumed = App().GetTime().FrameCount();
  }
};

void BM_NestedAwait(benchmark::State& state) {
  const int levels = static_cast<int>(state.range(0));
  Application app;
  auto& probe = app.CreateObject("Probe").AddComponent<Probe>();
  std::int64_t started = 0;
  for (auto _ : state) {
    probe.callerResumed = -1;
    started = app.GetTime().FrameCount();
    probe.StartCoroutine(probe.Caller(levels));
    while (probe.callerResumed < 0) app.RunFrame();
  }
  state.counters["frames_after_leaf"] = static_cast<double>(probe.callerResumed - probe.leafEnded);
  state.counters["frames_to_caller"] = static_cast<double>(probe.callerResumed - started);
}

BENCHMARK(BM_NestedAwait)->Arg(2)->Arg(6);

}  // namespace

BENCHMARK_MAIN();
