// How long the main menu takes from its load to IsOpenCompReady when its 100 competitions are all
// cached (the no-new-content path: rows read, cards made, each picture loaded from its file one
// after another, as the menu does), beside decoding the same 100 picture files alone.
//
// The menu runs on the real platform, headless: frames back to back (/0), and frames paced every
// real 1/60 s as in a window (/1), where every frame a step of the walk waits for costs 16.7 ms. The new-content check goes to a closed port and fails at once;
// its "NoNewContent" answer is then handed to the menu directly, so the figure is the local path.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "FramePacing.h"
#include "app/AppScreens.h"
#include "app/competitions/CompetitionTables.h"
#include "app/competitions/MainManagerScript.h"
#include "app/core/AppContext.h"
#include "app/core/FadeScreenScript.h"
#include "app/core/LocalDatabase.h"
#include "engine/Application.h"
#include "platform/ImageDecoder.h"
#include "platform/Platform.h"
#include "server/admin/DemoCatalogue.h"

namespace {

using namespace brisk;
namespace fs = std::filesystem;
constexpr int kCompetitions = 100;

struct CachedCatalogue {
  fs::path dir;
  std::vector<fs::path> pictures;

  CachedCatalogue() {
    std::random_device random;
    dir = fs::temp_directory_path() / ("brisk-bench-" + std::to_string(random()));
    const fs::path images = dir / "data" / "CompImages";
    fs::create_directories(images);
    app::LocalDatabase db;
    db.SetDirectory(dir);
    db.SetFileName(app::competitions::kDatabaseFileName);
    db.CreateDatabase(app::competitions::kDatabaseFileName, false);
    db.CreateTable(app::competitions::CompetitionInfoSchema());
    for (int i = 0; i < kCompetitions; ++i) {
      const fs::path picture = images / ("comp-" + std::to_string(i) + ".png");
      const std::string png = server::DemoPicturePng(1 + i % 12);
      std::ofstream(picture, std::ios::binary).write(png.data(), static_cast<std::streamsize>(png.size()));
      pictures.push_back(picture);
      db.Insert(app::competitions::kCompetitionInfo,
                {{"ID", std::to_string(i)}, {"CompName", "Competition " + std::to_string(i)},
                 {"CompEndDate", "2099-01-01-00-00-00"}, {"TicketAmount", "2"}, {"CompDescription", "About it"},
                 {"CompRules", "Rules"}, {"UILocation", picture.string()}, {"CompEnded", "false"},
                 {"CompQuestion", "True?"}, {"CompAnswer", "True"}});
    }
    db.Dispose();
  }
  ~CachedCatalogue() { fs::remove_all(dir); }
};

CachedCatalogue& Catalogue() {
  static CachedCatalogue catalogue;
  return catalogue;
}

void BM_MenuLoadToOpenCompReady(benchmark::State& state) {
  const bool paced = state.range(0) == 1;
  platform::PlatformConfig config;
  config.dataDirectory = Catalogue().dir;
  config.serverBaseUrl = "http://127.0.0.1:9";  // the discard port: nothing answers
  config.forcedReachability = platform::Reachability::ReachableViaLocalNetwork;
  config.logToStderr = false;
  auto made = platform::MakeDesktopPlatform(config);
  if (made.platform == nullptr) {
    state.SkipWithError(made.errorText.c_str());
    return;
  }
  platform::Platform& device = *made.platform;
  engine::Application app;
  app::AppContext context(device, app);
  app.AddPump([&device] { device.Pump(); });
  app::RegisterAppScreens(context);

  std::int64_t frames = 0;
  for (auto _ : state) {
    app.LoadScreen("MainMenu");
    app.RunFrame();
    auto* manager = app.Find("Manager")->GetComponent<app::competitions::MainManagerScript>();
    manager->GetCurrencyUpdate("NoNewContent:NoNewContent|Coins:1|Tickets:1");
    const bool ready = bench::RunFramesUntil(app, paced, [&app] {
      auto* loading = app.FindComponent<app::FadeScreenScript>();
      return loading != nullptr && loading->IsOpenCompReady;
    }, std::chrono::seconds(60), frames);
    if (!ready) state.SkipWithError("the open list was never ready");
  }
  app::LocalDatabase::Shared()->Dispose();
  state.counters["competitions"] = kCompetitions;
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}

void BM_DecodeThePicturesAlone(benchmark::State& state) {
  for (auto _ : state) {
    for (const fs::path& picture : Catalogue().pictures) benchmark::DoNotOptimize(platform::LoadImageFile(picture));
  }
  state.counters["competitions"] = kCompetitions;
}

BENCHMARK(BM_MenuLoadToOpenCompReady)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_DecodeThePicturesAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
