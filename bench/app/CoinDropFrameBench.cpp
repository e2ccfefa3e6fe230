// The coin-drop screen's frame while the coin falls through the pegs and 200 confetti pieces fly,
// headless and under SDL's offscreen driver with the software renderer.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "OffscreenRenderer.h"
#include "app/AppScreens.h"
#include "app/core/AppContext.h"
#include "app/core/SettingsKeys.h"
#include "app/wallet/CoinObject.h"
#include "app/wallet/GameController.h"
#include "engine/Application.h"
#include "platform/MemorySettingsStore.h"
#include "platform/FakeHttpClient.h"
#include "platform/Platform.h"
#include "protocol/Endpoints.h"
#include "rules/CoinDropSimulation.h"

namespace brisk {
namespace {

constexpr int kFramesPerDrop = 60;  // the first second of a fall, still among the pegs

// Lets the coin fall from the middle of the slide on a fresh drop, and throws a new burst.
void StartDrop(app::wallet::GameController& game, std::uint32_t seed) {
  auto drop = rules::CoinDropSimulation::Start(rules::kCoinDropBoardVersion, seed, 0);
  game.CurrentCoin()->GetComponent<app::wallet::CoinObject>()->Fall(std::move(*drop));
  game.confetiEffect->Clear();
  game.confetiEffect->Play();
}

void BM_CoinDropFallingFrame(benchmark::State& state) {
  const bool offscreen = state.range(0) != 0;
  auto renderer = bench::BenchRenderer(offscreen);
  if (offscreen && !renderer) return state.SkipWithError("no SDL renderer");
  std::random_device random;
  const auto dir = std::filesystem::temp_directory_path() / ("brisk-bench-" + std::to_string(random()));
  platform::PlatformConfig config;
  config.dataDirectory = dir;
  config.logToStderr = false;
  auto fake = platform::MakeFakePlatform(config);
  fake.settings->SetText(app::keys::CoinTotal, "1000000");
  fake.settings->SetInt(app::keys::CoinDropNoticeSeen, 1);
  engine::Application engine({}, std::move(renderer));
  app::AppContext context(*fake.platform, engine);
  app::RegisterAppScreens(context);
  engine.LoadScreen("CoinDrop");
  auto& game = *app::wallet::GameController::ins();
  engine.RunUntil([&] { return game.dropButton->interactable; });
  // The server's start of the drop; every later drop is let fall straight away.
  fake.http->SetReply(context.ServerUrl(protocol::endpoints::kStartCoinDrop),
                      platform::MakeHttpReply("Record updated successfully|DropID:d1|BoardVersion:1|Seed:5|"
                                              "Tickets:0|Coins:999995"));
  game.DropCoin();
  engine.RunUntil([&] { return game.CurrentDrop().has_value(); });
  game.confetiEffect->burstCount = 200;
  game.confetiEffect->lifetime = 60.0f;  // every piece stays alive through the measured frames
  game.confetiEffect->lifetimeJitter = 0.0f;

  int frame = 0;
  for (auto _ : state) {
    if (frame++ % kFramesPerDrop == 0) {
      state.PauseTiming();
      StartDrop(game, static_cast<std::uint32_t>(frame));
      state.ResumeTiming();
    }
    engine.RunFrame();
  }
  state.counters["particles"] = static_cast<double>(game.confetiEffect->AliveCount());
  state.SetLabel(offscreen ? "offscreen, software renderer" : "headless");
  state.SetItemsProcessed(state.iterations());
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CoinDropFallingFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brisk
