// What counting competition cards cost per frame, headless: a main-menu list with N open cards
// whose end dates lie ahead, the phone's clock moving with the frames. The frame with no cards
// is the baseline; (frame with N - baseline) / N is the cost of one card. The same cards without
// a readable end date (they never count) show how much of that is the engine's per-object work.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>

#include "app/competitions/CompCardTemplate.h"
#include "app/competitions/CompUIScript.h"
#include "app/competitions/EndDate.h"
#include "app/competitions/MainManagerScript.h"
#include "app/core/AppContext.h"
#include "engine/Application.h"
#include "engine/VerticalList.h"
#include "platform/Platform.h"

namespace {

using namespace brisk;
namespace competitions = app::competitions;

// Frames of a menu with `cards` counting cards; the clock advances `stepMs` per frame.
void BM_CountingCardsFrame(benchmark::State& state) {
  const int cards = static_cast<int>(state.range(0));
  const auto step = std::chrono::milliseconds(state.range(1));
  const bool counting = state.range(2) != 0;
  std::random_device random;
  const auto dir = std::filesystem::temp_directory_path() / ("brisk-bench-" + std::to_string(random()));
  platform::PlatformConfig config;
  config.dataDirectory = dir;
  auto fake = platform::MakeFakePlatform(config);
  auto clock = std::make_shared<engine::FakeClock>(
      competitions::FromLocalMoment(competitions::MomentFromCivil(2031, 1, 1, 9, 0, 0)));
  engine::ApplicationOptions options;
  options.clock = clock;
  engine::Application app(std::move(options));
  app::AppContext context(*fake.platform, app);

  // The menu's manager lends the cards its shared frame clock; it does not run here.
  engine::GameObject& manager = app.CreateObject("Manager");
  manager.AddComponent<competitions::MainManagerScript>(context).SetEnabled(false);
  engine::GameObject& list = app.CreateObject("OpenCompContentGB");
  list.AddComponent<engine::VerticalList>(48.0f);
  const auto tmpl = competitions::MakeOpenCompCardTemplate(context);
  for (int i = 0; i < cards; ++i) {
    auto* card = app.Instantiate(tmpl, &list).GetComponent<competitions::CompUIScript>();
    card->ID = std::to_string(i);
    card->CompName = "Competition " + std::to_string(i);
    card->TicketAmount = "2";
    // Ends spread from hours to months ahead, so both displays are in use.
    // A card that does not count (an end date it cannot read) costs what the engine spends on
    // the card's objects alone.
    card->CompEndDate = !counting ? std::string("not a date") : "2031-" + std::to_string(1 + i % 12) + "-" + std::to_string(1 + i % 28) + "-" +
                        std::to_string(10 + i % 14) + "-30-00";
  }
  app.RunFrames(2);

  for (auto _ : state) {
    clock->Advance(step);
    app.RunFrame();
  }
  state.counters["cards"] = cards;
  state.SetItemsProcessed(state.iterations() * std::max(cards, 1));
  std::filesystem::remove_all(dir);
}

BENCHMARK(BM_CountingCardsFrame)
    ->Args({0, 16, 1})
    ->Args({1000, 16, 1})
    ->Args({1000, 1000, 1})
    ->Args({1000, 16, 0})
    ->ArgNames({"cards", "clockStepMs", "counting"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
