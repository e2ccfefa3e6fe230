// The first main-menu visit with 100 new competitions: from the menu's load (its new-content check
// answers "NewContent") to the open list ready with every card showing its picture, every picture
// fetched from the real game server on loopback one after another, as the menu does (one record
// after another, one download in flight), saved, and shown on its card; beside
// curl fetching the same 101 resources (the catalogue and the 100 pictures) one after another on
// one connection.
//
// Frames run back to back (/0), or paced every real 1/60 s as in a window (/1). Each visit starts
// from an empty phone (a fresh data directory), so every competition is new. BRISK_BENCH_LOG=1
// shows the phone's log on standard error, each line after the milliseconds since the visit began.

#include <benchmark/benchmark.h>

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "FramePacing.h"
#include "FreshDirectory.h"
#include "LoopbackGameServer.h"
#include "app/AppScreens.h"
#include "app/competitions/CompUIScript.h"
#include "app/core/AppContext.h"
#include "app/core/FadeScreenScript.h"
#include "app/core/LocalDatabase.h"
#include "app/core/SettingsKeys.h"
#include "engine/Application.h"
#include "platform/LogSinks.h"
#include "platform/Platform.h"
#include "protocol/Endpoints.h"
#include "protocol/ReplyRecords.h"
#include "protocol/TaggedReply.h"
#include "server/GameServer.h"
#include "server/admin/AdminCommands.h"
#include "server/admin/DemoCatalogue.h"
#include "server/domain/Clock.h"
#include "server/domain/EndDate.h"
#include "server/domain/SessionTokens.h"
#include "server/store/SqliteStore.h"

namespace {

using namespace brisk;
namespace fs = std::filesystem;
constexpr int kCompetitions = 100;

// The game server with 100 competitions, each with a picture of its own.
struct Server {
  fs::path dir = bench::FreshDirectory("brisk-bench-first-visit-");
  std::unique_ptr<server::GameServer> server;
  std::uint16_t port = 0;
  std::size_t pictureBytes = 0;
  std::string problem;
  // The phone's player and session: a refused new-content check would log the phone out mid-visit.
  std::string playerId;
  std::string token = server::NewSessionToken();

  Server() {
    auto store = server::SqliteStore::Open(dir / "server.db");
    if (!store) return;
    server::Clock clock;
    server::AdminCommands admin(**store, clock, dir / "pictures");
    for (int i = 0; i < kCompetitions; ++i) {
      const fs::path picture = dir / ("prize-" + std::to_string(i) + ".png");
      const std::string png = server::DemoPicturePng(1 + i % 12);
      std::ofstream(picture, std::ios::binary) << png;
      pictureBytes += png.size();
      server::CompetitionInput input{"Competition " + std::to_string(i), server::EndDateAfter(clock.Now(), 60),
                                     "1", "About it", "True?", "True", "Rules", picture};
      if (auto added = admin.AddCompetition(input); !added.Ok()) problem = added.ErrorText();
    }
    server::NewPlayer player;
    player.name = player.surname = player.handle = "Bench";
    player.email = player.emailKey = "bench@example.com";
    player.passwordVerifier = "-";
    player.tickets = 1;
    player.coins = 1;
    if (auto created = (*store)->CreatePlayer(player, clock.Now(), "bench"); created) {
      playerId = std::to_string(created->id);
      if (auto session = (*store)->AddSession(server::SessionTokenHash(token), created->id, clock.Now()); !session) {
        problem = session.ErrorText();
      }
    } else {
      problem = created.ErrorText();
    }
    store->reset();
    server = bench::StartLoopbackGameServer(dir, port);
  }
  bool Ready(benchmark::State& state) const {
    if (port != 0 && problem.empty()) return true;
    state.SkipWithError(problem.empty() ? "the game server did not start" : problem.c_str());
    return false;
  }
  ~Server() {
    if (server != nullptr) server->Stop();
    fs::remove_all(dir);
  }
  std::string Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port) + std::string(path);
  }
};

// The phone's log on standard error, each line stamped with the time since Restart(). Lines may
// come from any thread.
class TimedLogSink final : public platform::LogSink {
 public:
  void Restart() { start_.store(Now()); }
  void Write(platform::LogLevel level, std::string_view line) override {
    const double sinceMs = static_cast<double>(Now() - start_.load()) / 1e6;
    std::fprintf(stderr, "%10.3f %s", sinceMs, platform::FormatLogLine(level, line).c_str());
  }

 private:
  static std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  std::atomic<std::int64_t> start_{Now()};
};

// The open cards that show their pictures.
std::size_t CardsShowingPictures(const engine::Application& app) {
  const engine::GameObject* list = app.Find("OpenCompContentGB");
  if (list == nullptr) return 0;
  std::size_t showing = 0;
  for (const auto& card : list->Children()) {
    const auto* script = card->GetComponent<app::competitions::CompUIScript>();
    if (script != nullptr && script->UIImage != nullptr && script->UIImage->Image() != nullptr) ++showing;
  }
  return showing;
}

Server& Shared() {
  static Server server;
  return server;
}

void BM_FirstVisitToOpenCompReady(benchmark::State& state) {
  const bool paced = state.range(0) == 1;
  if (!Shared().Ready(state)) return;
  std::int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path phoneDir = bench::FreshDirectory("brisk-bench-phone-");
    platform::PlatformConfig config;
    config.dataDirectory = phoneDir;
    config.serverBaseUrl = Shared().Url("");
    config.forcedReachability = platform::Reachability::ReachableViaLocalNetwork;
    config.logToStderr = false;  // BRISK_BENCH_LOG adds a timed sink below
    auto made = platform::MakeDesktopPlatform(config);
    if (made.platform == nullptr) {
      state.SkipWithError(made.errorText.c_str());
      return;
    }
    std::shared_ptr<TimedLogSink> timedLog;
    if (std::getenv("BRISK_BENCH_LOG") != nullptr) {
      timedLog = std::make_shared<TimedLogSink>();
      made.platform->log->AddSink(timedLog);
    }
    bool ready = false;
    {
      platform::Platform& device = *made.platform;
      engine::Application app;
      app::AppContext context(device, app);
      context.PumpPlatformEachFrame();
      app::RegisterAppScreens(context);
      device.settings->SetText(app::keys::UserID, Shared().playerId);
      device.settings->SetText(app::keys::Email, "bench@example.com");
      device.settings->SetText(app::keys::Name, "Bench");
      device.settings->SetText(app::keys::Token, Shared().token);
      if (timedLog != nullptr) timedLog->Restart();
      state.ResumeTiming();
      // The visit's own new-content check answers "NewContent", and the walk follows.
      app.LoadScreen("MainMenu");
      ready = bench::RunFramesUntil(app, paced, [&app] {
        auto* loading = app.FindComponent<app::FadeScreenScript>();
        return loading != nullptr && loading->IsOpenCompReady && CardsShowingPictures(app) == kCompetitions;
      }, std::chrono::seconds(120), frames);
      state.PauseTiming();
      app::LocalDatabase::Shared()->Dispose();
    }
    made.platform.reset();
    fs::remove_all(phoneDir);
    state.ResumeTiming();
    if (!ready) {
      state.SkipWithError("the open list was never ready with every card showing its picture");
      return;
    }
  }
  state.counters["competitions"] = kCompetitions;
  state.counters["picture_bytes"] = static_cast<double>(Shared().pictureBytes);
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* body) {
  static_cast<std::string*>(body)->append(data, size * count);
  return size * count;
}

// The reference: the catalogue, then each of its pictures, one after another on one connection.
void BM_CurlFetchesTheSameResources(benchmark::State& state) {
  if (!Shared().Ready(state)) return;
  CURL* curl = curl_easy_init();
  std::string body;
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  auto fetch = [&](const std::string& url) {
    body.clear();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    return curl_easy_perform(curl) == CURLE_OK;
  };
  std::int64_t resources = 0;
  for (auto _ : state) {
    if (!fetch(Shared().Url(protocol::endpoints::kGetComps))) {
      state.SkipWithError("the catalogue request failed");
      break;
    }
    ++resources;
    const std::string catalogue = body;
    for (std::string_view record : protocol::SplitRecords(catalogue)) {
      const auto read = protocol::CatalogueRecord::Read(record);
      if (!fetch(Shared().Url(protocol::endpoints::kPicturesPrefix) + read.uiLocation)) {
        state.SkipWithError("a picture request failed");
        break;
      }
      ++resources;
    }
  }
  curl_easy_cleanup(curl);
  state.counters["resources"] = benchmark::Counter(static_cast<double>(resources), benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_FirstVisitToOpenCompReady)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_CurlFetchesTheSameResources)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
