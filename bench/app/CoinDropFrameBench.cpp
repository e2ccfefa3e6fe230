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
#include "app/wallet/GameController.h"
#include "engine/Application.h"
#include "engine/RigidBody2D.h"
#include "platform/MemorySettingsStore.h"
#include "platform/Platform.h"

namespace brisk {
namespace {

constexpr int kFramesPerDrop = 60;  // the first second of a fall, still among the pegs

// Puts the coin back at the top of the board, falling from rest, and throws a new burst.
void StartDrop(app::wallet::GameController& game, engine::Vec2 start) {
  engine::GameObject& coin = *game.CurrentCoin();
  coin.Rect().position = start;
  coin.GetComponent<engine::RigidBody2D>()->SetVelocity({0.0f, 0.0f});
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
  game.DropCoin();
  game.confetiEffect->burstCount = 200;
  game.confetiEffect->lifetime = 60.0f;  // every piece stays alive through the measured frames
  game.confetiEffect->lifetimeJitter = 0.0f;
  const engine::Vec2 start = game.CurrentCoin()->Rect().position;

  int frame = 0;
  for (auto _ : state) {
    if (frame++ % kFramesPerDrop == 0) {
      state.PauseTiming();
      StartDrop(game, start);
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
