// What the server pays per coin drop to check it: one whole replay (a fresh world, the fall to a
// slot) from a point of the slide, the points and seeds taken in turn.

#include <benchmark/benchmark.h>

#include "rules/CoinDropSimulation.h"

namespace brisk {
namespace {

void BM_ReplayCoinDrop(benchmark::State& state) {
  const rules::CoinDropBoard& board = rules::CurrentCoinDropBoard();
  const int points = (board.slideMax - board.slideMin) / board.slideStep + 1;
  std::uint32_t drop = 0;
  std::int64_t steps = 0;
  for (auto _ : state) {
    const std::int32_t x = board.slideMin + static_cast<std::int32_t>(drop % static_cast<std::uint32_t>(points)) * board.slideStep;
    auto replay = rules::CoinDropSimulation::Start(board.version, drop * 2654435761U, x);
    benchmark::DoNotOptimize(replay->RunToEnd());
    steps += replay->StepsTaken();
    ++drop;
  }
  state.counters["steps per drop"] = static_cast<double>(steps) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReplayCoinDrop)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brisk
