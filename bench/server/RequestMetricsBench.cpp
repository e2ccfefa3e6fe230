// What /metrics costs a request: counting one answered request (the script's slot found by its
// path, then relaxed atomic increments), alone and from every core at once on one script, the
// worst case for the shared counters.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "server/http/RequestMetrics.h"

namespace {

using namespace brisk;

server::RequestMetrics& Metrics() {
  static server::RequestMetrics metrics(
      {"/", "/Brisklane/ServerPHP/EnterComp.php", "/Brisklane/ServerPHP/GetComps.php",
       "/Brisklane/ServerPHP/CheckNewContent.php", "/Brisklane/ServerPHP/ExchangeTickets.php", "/health", "/metrics"},
      "/Brisklane/CompetitionsUI/");
  return metrics;
}

void BM_CountRequest(benchmark::State& state) {
  auto& metrics = Metrics();
  const std::string path = "/Brisklane/ServerPHP/CheckNewContent.php";
  for (auto _ : state) metrics.Count(path, 200, std::chrono::microseconds(180));
}
BENCHMARK(BM_CountRequest)->ThreadRange(1, 16)->UseRealTime();

void BM_WriteMetricsPage(benchmark::State& state) {
  auto& metrics = Metrics();
  for (auto _ : state) {
    std::string page;
    metrics.Write(page);
    benchmark::DoNotOptimize(page);
  }
}
BENCHMARK(BM_WriteMetricsPage);

}  // namespace
