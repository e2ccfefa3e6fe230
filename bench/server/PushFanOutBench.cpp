// What handing one push notification to the open channels costs on the server: the hub's delivery
// to N subscribed channels, each queueing the event's text (formatted once, by the first) on its
// feed (the write to the socket that follows is the network threads' work and is not measured).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "server/domain/PushHub.h"
#include "server/endpoints/PushEventText.h"
#include "server/http/EventFeed.h"

namespace {

using namespace brisk;

void BM_PushFanOut(benchmark::State& state) {
  const int channels = static_cast<int>(state.range(0));
  server::PushHub hub;
  std::vector<std::shared_ptr<server::EventFeed>> feeds;
  for (int i = 0; i < channels; ++i) {
    auto feed = std::make_shared<server::EventFeed>();
    std::weak_ptr<server::EventFeed> weak = feed;
    hub.Subscribe(i + 1, std::to_string(i), {[weak](const server::SharedPushMessage& notification) {
                            auto open = weak.lock();
                            return open && open->Push(server::PushEventText(*notification));
                          },
                          [weak] { return weak.expired(); },
                          [weak] {
                            if (auto open = weak.lock()) open->Close();
                          }});
    feeds.push_back(std::move(feed));
  }
  server::PushMessage message{1, std::nullopt, "Winner drawn", "See who won the mountain bike", 0, std::nullopt};
  std::vector<server::EventText> taken;
  for (auto _ : state) {
    benchmark::DoNotOptimize(hub.Deliver(message));
    state.PauseTiming();
    for (auto& feed : feeds) feed->TakeInto(taken);
    taken.clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * channels);
}

BENCHMARK(BM_PushFanOut)->Arg(1)->Arg(100)->Arg(10000)->ArgName("channels")->Unit(benchmark::kMicrosecond);

}  // namespace
