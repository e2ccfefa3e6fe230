// What the main menu's tabs cost per frame, headless: the three pages on their sliding panel with
// N cards on the Open page, at rest and while a tab's move slides the panel (every page's layout
// moves with it). The difference is the cost of the slide itself.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "app/competitions/CompCardTemplate.h"
#include "app/competitions/CompUIScript.h"
#include "app/competitions/MainManagerScript.h"
#include "app/core/AppContext.h"
#include "app/menus/MenuSelector.h"
#include "app/menus/MenuTabs.h"
#include "engine/Application.h"
#include "platform/Platform.h"

namespace {

using namespace brisk;

void BM_MenuTabsFrame(benchmark::State& state) {
  const int cards = static_cast<int>(state.range(0));
  const bool sliding = state.range(1) != 0;
  std::random_device random;
  const auto dir = std::filesystem::temp_directory_path() / ("brisk-bench-" + std::to_string(random()));
  platform::PlatformConfig config;
  config.dataDirectory = dir;
  auto fake = platform::MakeFakePlatform(config);
  engine::Application app;
  app::AppContext context(*fake.platform, app);

  // The cards' manager lends them its frame clock; it does not run here.
  app.CreateObject("Manager").AddComponent<app::competitions::MainManagerScript>(context).SetEnabled(false);
  engine::GameObject& root = app.CreateObject("Canvas");
  app::menus::MenuPages pages = app::menus::AddMenuTabs(root, context, {.top = 270.0f, .bottom = 230.0f});
  engine::VerticalList& list = app::menus::AddPageList(*pages.open, "OpenCompContentGB");
  const auto tmpl = app::competitions::MakeOpenCompCardTemplate(context);
  for (int i = 0; i < cards; ++i) {
    auto* card = app.Instantiate(tmpl, &list.Object()).GetComponent<app::competitions::CompUIScript>();
    card->ID = std::to_string(i);
    card->CompName = "Competition " + std::to_string(i);
    card->CompEndDate = "not a date";  // no countdown: this measures the tabs, not the cards
  }
  app.RunFrames(2);
  app::menus::MenuSelector& selector = *pages.selector;
  selector.Speed = 1e6f;  // a move that never ends while measured

  if (sliding) selector.GoToSoon();
  for (auto _ : state) app.RunFrame();
  state.counters["cards"] = cards;
  std::filesystem::remove_all(dir);
}

BENCHMARK(BM_MenuTabsFrame)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({50, 0})
    ->Args({50, 1})
    ->ArgNames({"cards", "sliding"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
