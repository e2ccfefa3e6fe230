// The frame while a rewarded video plays over the step screen: the house ad service decoding the
// demo creative (360 × 640 MPEG-4 Part 2, 24 frames a second) and the overlay drawing it with its
// progress bar, headless and under SDL's offscreen driver with the software renderer. Each frame
// is 1/60 s of the video, so the decoder runs at the rate a 60 Hz window asks of it.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "OffscreenRenderer.h"
#include "app/AppScreens.h"
#include "app/core/AdOverlay.h"
#include "app/core/AppContext.h"
#include "engine/Application.h"
#include "platform/FakeHttpClient.h"
#include "platform/HouseAdService.h"
#include "platform/Platform.h"
#include "protocol/Endpoints.h"
#include "server/admin/DemoVideo.h"

namespace brisk {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
const std::string kBase = "http://127.0.0.1:9";

void BM_RewardedVideoFrame(benchmark::State& state) {
  const bool offscreen = state.range(0) != 0;
  auto renderer = bench::BenchRenderer(offscreen);
  if (offscreen && !renderer) return state.SkipWithError("no SDL renderer");
  std::random_device random;
  const auto dir = std::filesystem::temp_directory_path() / ("brisk-bench-" + std::to_string(random()));
  std::filesystem::create_directories(dir);
  const auto video = dir / "demo.mp4";
  if (!server::WriteDemoVideo(video).Ok()) return state.SkipWithError("cannot make the demo video");
  std::ifstream in(video, std::ios::binary);
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

  platform::PlatformConfig config;
  config.dataDirectory = dir;
  config.logToStderr = false;
  auto fake = platform::MakeFakePlatform(config);
  fake.http->SetReply(kBase + std::string(protocol::endpoints::kGetAdCreatives),
                      platform::MakeHttpReply("ID:1|Placement:Rewarded_Android|File:demo.mp4|Seconds:6|Link:;"));
  fake.http->SetReply(kBase + std::string(protocol::endpoints::kPicturesPrefix) + "demo.mp4",
                      platform::MakeHttpBytesReply(std::move(bytes)));
  double now = 0.0;
  fake.platform->ads = std::make_unique<platform::HouseAdService>(
      *fake.platform->http, *fake.platform->log,
      platform::HouseAdServiceOptions{kBase, dir / "ads", [&now] { return now; }});
  platform::AdService& ads = *fake.platform->ads;

  engine::Application engine({}, std::move(renderer));
  engine.AddPump([platform = fake.platform.get()] { platform->Pump(); });
  app::AppContext context(*fake.platform, engine);
  app::RegisterAppScreens(context);
  engine.LoadScreen("StepCounter");
  app::AddAdOverlay(context);
  ads.Initialize(config.adsGameId, false);
  engine.RunUntil([&] { return ads.IsReady(platform::kRewardedPlacement); });
  if (!ads.IsReady(platform::kRewardedPlacement)) return state.SkipWithError("the video never became ready");
  ads.Show(platform::kRewardedPlacement);
  engine.RunFrame();
  if (ads.Screen().picture == nullptr) return state.SkipWithError("the video does not play");

  for (auto _ : state) {
    if (ads.Screen().picture == nullptr) {
      state.PauseTiming();
      ads.Show(platform::kRewardedPlacement);  // the video ended: the next one
      state.ResumeTiming();
    }
    now += kFrameSeconds;
    engine.RunFrame();
  }
  state.SetLabel(offscreen ? "offscreen, software renderer" : "headless");
  state.SetItemsProcessed(state.iterations());
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RewardedVideoFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brisk
