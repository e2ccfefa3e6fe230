// How long the ended-competitions screen keeps its loading screen up with 50 competitions in the
// local catalogue (half of them ended), asking the real game server on loopback for each one's
// winner, one request after another as the screen does; and what one such request costs alone.
//
// Frames run back to back (/0), or paced every real 1/60 s as in a window (/1). The server holds
// the 50 competitions, the ended ones with their winners drawn.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "FramePacing.h"
#include "LoopbackGameServer.h"
#include "app/AppScreens.h"
#include "app/competitions/CompetitionTables.h"
#include "app/core/AppContext.h"
#include "app/core/FadeScreenScript.h"
#include "app/core/LocalDatabase.h"
#include "engine/Application.h"
#include "platform/Platform.h"
#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"
#include "server/GameServer.h"
#include "server/admin/AdminCommands.h"
#include "server/admin/DemoCatalogue.h"
#include "server/domain/Clock.h"
#include "server/domain/EndDate.h"
#include "server/store/SqliteStore.h"

namespace {

using namespace brisk;
namespace fs = std::filesystem;
constexpr int kCompetitions = 50;

// A server database with the competitions and the phone's local catalogue of the same ones.
struct Catalogues {
  // The server's database and pictures and the phone's local catalogue all live under this one
  // directory.
  fs::path dir;
  std::unique_ptr<server::GameServer> server;
  std::uint16_t port = 0;
  std::string seedError;  // why the server's database could not be seeded

  // The server starts last, when its database is already filled. If it does not start, port stays
  // 0, which Phone::Start reports as a problem.
  Catalogues() {
    std::random_device random;
    dir = fs::temp_directory_path() / ("brisk-bench-ended-" + std::to_string(random()));
    fs::create_directories(dir / "data" / "CompImages");
    const fs::path picture = dir / "prize.png";
    std::ofstream(picture, std::ios::binary) << server::DemoPicturePng(3);
    SeedServer(picture);
    CacheOnThePhone(picture);
    server = bench::StartLoopbackGameServer(dir, port);
  }
  // The server is stopped before its files are removed. It is null when it could not be started.
  ~Catalogues() {
    if (server != nullptr) server->Stop();
    fs::remove_all(dir);
  }

  void SeedServer(const fs::path& picture) {
    // Keeps the first error only, since later ones often follow from it, and returns whether this
    // step worked so that callers can chain on it.
    const auto seeded = [this](const auto& result) {
      if (!result && seedError.empty()) seedError = result.ErrorText();
      return result.Ok();
    };
    auto store = server::SqliteStore::Open(dir / "server.db");
    if (!seeded(store)) return;
    server::Clock clock;
    server::AdminCommands admin(**store, clock, dir / "pictures");
    server::NewPlayer player{"Ann", "Demo", "ann@example.com", "ann@example.com", "0", "", "", "-", "Ann1234", 100, 0};
    auto created = (*store)->CreatePlayer(player, clock.Now(), "bench");
    for (int i = 0; i < kCompetitions; ++i) {
      // Ends 60 seconds from now, so the competition is still open when its entry is added below.
      server::CompetitionInput input{"Competition " + std::to_string(i), server::EndDateAfter(clock.Now(), 60),
                                     "1", "About it", "True?", "True", "Rules", picture};
      seeded(admin.AddCompetition(input));
      // Even values of i, 25 of the 50, get an entry from the one player. The player's creation is
      // checked here too, so without a player no entry is tried.
      if (i % 2 == 0 && seeded(created)) {
        // The key carries i, so each entry counts as a request of its own.
        const server::RequestKey key{created->id, "bench-entry-" + std::to_string(i), "bench", {}};
        // Ids are taken to run from 1 in the fresh database, so i = 0 enters competition 1.
        seeded((*store)->AddEntry(key, i + 1, clock.NowLocal(), clock.Now(),
                                  [](const server::EntryResult&) { return std::string(); }));
      }
    }
    // Drawn a minute later on the server's clock.
    server::Clock later([&clock] { return clock.Now() + 120; });
    // Its clock runs 120 seconds ahead, so the competitions ending at 60 seconds are over for this
    // instance, without any real waiting.
    server::AdminCommands drawing(**store, later, dir / "pictures");
    // Draws ids 1, 3, ... 49, the very ones that received an entry.
    for (int i = 0; i < kCompetitions; i += 2) seeded(drawing.DrawWinner(i + 1));
  }

  // Ids and names must match the server's, because a winner is asked for by both: i = 4 is id 5,
  // "Competition 4". The end date is past in every row; CompEnded marks as ended the same even
  // values of i that SeedServer draws.
  void CacheOnThePhone(const fs::path& picture) {
    app::LocalDatabase db;
    db.SetDirectory(dir);
    db.SetFileName(app::competitions::kDatabaseFileName);
    db.CreateDatabase(app::competitions::kDatabaseFileName, false);
    db.CreateTable(app::competitions::CompetitionInfoSchema());
    for (int i = 0; i < kCompetitions; ++i) {
      db.Insert(app::competitions::kCompetitionInfo,
                {{"ID", std::to_string(i + 1)}, {"CompName", "Competition " + std::to_string(i)},
                 {"CompEndDate", "2020-01-01-00-00-00"}, {"TicketAmount", "1"}, {"CompDescription", "About it"},
                 {"CompRules", "Rules"}, {"UILocation", picture.string()}, {"CompEnded", i % 2 == 0 ? "true" : "false"},
                 {"CompQuestion", "True?"}, {"CompAnswer", "True"}});
    }
    db.Dispose();
  }
};

// Built on the first call, which Phone::Start makes before any timed loop, and then shared by both
// benchmarks, so the seeding is never measured. It is torn down at program exit.
Catalogues& Shared() {
  static Catalogues catalogues;
  return catalogues;
}

// The order of the members matters: they are destroyed in reverse, so the context goes first, then
// the application and the platform it refers to.
struct Phone {
  std::unique_ptr<platform::Platform> device;
  engine::Application app;
  std::unique_ptr<app::AppContext> context;

  // Returns false with the reason in `problem` when the platform, the seeding or the server
  // failed. A seeding error is named ahead of a missing port.
  bool Start(std::string& problem) {
    platform::PlatformConfig config;
    config.dataDirectory = Shared().dir;
    config.serverBaseUrl = "http://127.0.0.1:" + std::to_string(Shared().port);
    config.forcedReachability = platform::Reachability::ReachableViaLocalNetwork;
    config.logToStderr = false;
    auto made = platform::MakeDesktopPlatform(config);
    if (made.platform == nullptr || Shared().port == 0 || !Shared().seedError.empty()) {
      problem = made.platform == nullptr    ? made.errorText
                : !Shared().seedError.empty() ? "cannot seed the server: " + Shared().seedError
                                              : "the game server did not start";
      return false;
    }
    device = std::move(made.platform);
    context = std::make_unique<app::AppContext>(*device, app);
    // Ties the platform's pumping to the application's frames, which the screen's requests depend
    // on. BM_OneWinnerRequest runs no frames and pumps the device itself.
    context->PumpPlatformEachFrame();
    app::RegisterAppScreens(*context);
    return true;
  }
};

// Each iteration loads the screen anew and runs frames until both ready flags of the loading
// screen are set. The phone is built once, outside the timing.
void BM_EndedListToLoadingScreenLifted(benchmark::State& state) {
  const bool paced = state.range(0) == 1;
  Phone phone;
  std::string problem;
  if (!phone.Start(problem)) {
    state.SkipWithError(problem.c_str());
    return;
  }
  std::int64_t frames = 0;
  for (auto _ : state) {
    phone.app.LoadScreen("EndedCompetition");
    // The component is looked up at every check, and a null result just means not ready yet. The
    // limit of 60 seconds keeps a stuck screen from hanging the run.
    const bool lifted = bench::RunFramesUntil(phone.app, paced, [&phone] {
      auto* loading = phone.app.FindComponent<app::FadeScreenScript>();
      return loading != nullptr && loading->IsOpenCompReady && loading->IsActiveCompReady;
    }, std::chrono::seconds(60), frames);
    if (!lifted) state.SkipWithError("the loading screen never lifted");
  }
  // The phone does not own the shared local database, so it is disposed of here by hand.
  app::LocalDatabase::Shared()->Dispose();
  state.counters["competitions"] = kCompetitions;
  // The total is divided by the iterations: 300 frames in 3 iterations are reported as 100.
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}

// One winner request on the platform's HTTP client, polled back to back.
void BM_OneWinnerRequest(benchmark::State& state) {
  Phone phone;
  std::string problem;
  if (!phone.Start(problem)) {
    state.SkipWithError(problem.c_str());
    return;
  }
  protocol::UrlForm form;
  // Id 1 and "Competition 0" are the same competition (i = 0), one that has a drawn winner.
  form.Add(std::string(protocol::fields::kId), "1").Add(std::string(protocol::fields::kWinnerCompName), "Competition 0");
  const std::string url = phone.context->ServerUrl(protocol::endpoints::kGetWinnerForEndComps);
  for (auto _ : state) {
    auto request = phone.device->http->PostForm(url, form, 10);
    while (!request->IsDone()) phone.device->Pump();
    // Keeps the compiler from treating the reply text as unused.
    benchmark::DoNotOptimize(request->Outcome().text);
  }
}

// Real time is measured because much of the wait is spent in the server or asleep between paced
// frames, which this thread's CPU time would leave out.
BENCHMARK(BM_EndedListToLoadingScreenLifted)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_OneWinnerRequest)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0);

}  // namespace
