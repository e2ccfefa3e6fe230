// The physics step alone: coins falling through a field of pegs into a floor, as on the coin-drop
// board but with many coins at once, and a confetti burst of 200 pieces simulated headless.

#include <benchmark/benchmark.h>

#include "engine/Application.h"
#include "engine/Collider2D.h"
#include "engine/ParticleSystem.h"
#include "engine/RigidBody2D.h"

namespace brisk::engine {
namespace {

constexpr int kStepsPerDrop = 180;  // three seconds of falling, bouncing and settling

void AddStatic(Application& app, Vec2 centre, Vec2 size, bool round) {
  GameObject& object = app.CreateObject("Static");
  object.Rect().Place(anchors::kTopLeft, anchors::kCentre, centre, size);
  if (round) {
    object.AddComponent<CircleCollider2D>();
  } else {
    object.AddComponent<BoxCollider2D>();
  }
}

// Pegs in staggered rows, walls and a floor; `coins` dynamic coins in rows above the pegs.
void BuildBoard(Application& app, int coins) {
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 6; ++column) {
      const float x = 120.0f + 180.0f * static_cast<float>(column) + (row % 2 == 0 ? 0.0f : 90.0f);
      AddStatic(app, {x, 900.0f + 120.0f * static_cast<float>(row)}, {40.0f, 40.0f}, true);
    }
  }
  AddStatic(app, {10.0f, 1200.0f}, {20.0f, 2400.0f}, false);
  AddStatic(app, {1115.0f, 1200.0f}, {20.0f, 2400.0f}, false);
  AddStatic(app, {562.0f, 2000.0f}, {1125.0f, 40.0f}, false);
  for (int i = 0; i < coins; ++i) {
    GameObject& coin = app.CreateObject("Coin");
    coin.Rect().Place(anchors::kTopLeft, anchors::kCentre,
                      {60.0f + 55.0f * static_cast<float>(i % 18) + static_cast<float>(i % 7),
                       100.0f + 55.0f * static_cast<float>(i / 18)},
                      {50.0f, 50.0f});
    coin.AddComponent<RigidBody2D>(BodyType::kDynamic).fixedRotation = true;
    auto& circle = coin.AddComponent<CircleCollider2D>();
    circle.restitution = 0.3f;
  }
}

// One fixed step of a board with `range(0)` coins, averaged over whole drops from the top.
void BM_PhysicsStep(benchmark::State& state) {
  const int coins = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto app = std::make_unique<Application>();
    BuildBoard(*app, coins);
    app->Physics().Step();  // the bodies join the world
    state.ResumeTiming();
    for (int step = 0; step < kStepsPerDrop; ++step) app->Physics().Step();
    state.PauseTiming();
    app.reset();
    state.ResumeTiming();
  }
  state.counters["coins"] = coins;
  state.SetItemsProcessed(state.iterations() * kStepsPerDrop);
  state.SetLabel("items = fixed steps");
}
BENCHMARK(BM_PhysicsStep)->Arg(1)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

// A frame of a confetti burst of 200 pieces, simulated and not drawn.
void BM_ConfettiFrameHeadless(benchmark::State& state) {
  Application app;
  auto& confetti = app.CreateObject("Confetti").AddComponent<ParticleSystem>();
  confetti.burstCount = 200;
  confetti.lifetime = 1.0e7f;  // alive for the whole run, however many frames it takes
  confetti.gravity = {0.0f, 0.0f};
  confetti.Play();
  for (auto _ : state) app.RunFrame();
  state.counters["particles"] = static_cast<double>(confetti.AliveCount());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ConfettiFrameHeadless);

}  // namespace
}  // namespace brisk::engine

BENCHMARK_MAIN();
