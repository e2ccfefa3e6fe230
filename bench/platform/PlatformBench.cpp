// What the platform services cost per call: the settings store, the per-frame reachability
// question, one HTTP round trip on loopback, and decoding a competition-sized picture.

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include <SDL.h>
#include <SDL_image.h>

#include "support/StubHttpServer.h"
#include "support/TempDir.h"
#include "platform/CurlHttpClient.h"
#include "platform/FileSettingsStore.h"
#include "platform/ImageDecoder.h"
#include "platform/Log.h"
#include "platform/Reachability.h"

namespace {

using namespace brisk;

// A store with as many keys as a logged-in player's run holds.
std::unique_ptr<platform::FileSettingsStore> TypicalStore(const std::filesystem::path& path) {
  auto store = std::move(platform::FileSettingsStore::Open(path).store);
  for (int i = 0; i < 40; ++i) store->SetText("Key" + std::to_string(i), "value " + std::to_string(i));
  return store;
}

void BM_SettingsGetText(benchmark::State& state) {
  test::TempDir dir;
  auto store = TypicalStore(dir / "settings.txt");
  for (auto _ : state) benchmark::DoNotOptimize(store->GetText("Key17"));
}
BENCHMARK(BM_SettingsGetText);

void BM_SettingsSetUnchanged(benchmark::State& state) {
  test::TempDir dir;
  auto store = TypicalStore(dir / "settings.txt");
  for (auto _ : state) store->SetText("Key17", "value 17");
}
BENCHMARK(BM_SettingsSetUnchanged);

// A frame with one change: the end of the frame formats the whole file and hands it to the store's
// writer thread, which replaces it on disk (the main thread's share; the write itself is below).
void BM_SettingsSetChanged(benchmark::State& state) {
  test::TempDir dir;
  auto store = TypicalStore(dir / "settings.txt");
  int n = 0;
  for (auto _ : state) {
    store->SetText("CoinTotal", std::to_string(++n));
    store->Flush();
  }
}
BENCHMARK(BM_SettingsSetChanged)->Unit(benchmark::kMicrosecond);

// A competition card's hand-over: nine keys changed in one frame, written once at its end.
void BM_SettingsNineKeyHandOver(benchmark::State& state) {
  test::TempDir dir;
  auto store = TypicalStore(dir / "settings.txt");
  int n = 0;
  for (auto _ : state) {
    ++n;
    for (int key = 0; key < 9; ++key) store->SetText("HandOver" + std::to_string(key), std::to_string(n));
    store->Flush();
  }
}
BENCHMARK(BM_SettingsNineKeyHandOver)->Unit(benchmark::kMicrosecond);

// The writer thread's share of one change: the file replaced through a flushed temporary file and
// a rename, with the directory flushed.
void BM_SettingsChangeWrittenToDisk(benchmark::State& state) {
  test::TempDir dir;
  auto store = TypicalStore(dir / "settings.txt");
  int n = 0;
  for (auto _ : state) {
    store->SetText("CoinTotal", std::to_string(++n));
    store->Flush();
    store->WaitUntilWritten();
  }
}
BENCHMARK(BM_SettingsChangeWrittenToDisk)->Unit(benchmark::kMicrosecond);

void BM_ReachabilityEachFrame(benchmark::State& state) {
  platform::LinkReachability reachability;
  for (auto _ : state) benchmark::DoNotOptimize(reachability.Current());
}
BENCHMARK(BM_ReachabilityEachFrame);

void BM_ProbeLinks(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(platform::ProbeLinks());
}
BENCHMARK(BM_ProbeLinks)->Unit(benchmark::kMicrosecond);

// A form POST from start to its completion in Pump(), polling like a 1 kHz main loop would not:
// the pump spins, so the figure is the client's latency, not a frame's.
void BM_HttpFormRoundTrip(benchmark::State& state) {
  test::StubHttpServer server([](const test::StubRequest&) { return test::StubReply{200, "Coins:12|Tickets:3"}; });
  platform::Logger logger;
  platform::CurlHttpClient client(logger);
  const std::string url = server.Url("/Brisklane/ServerPHP/CheckNewContent.php");
  for (auto _ : state) {
    auto request = client.PostForm(url, protocol::UrlForm().Add("userIDstring", "7"), 10);
    while (!request->IsDone()) client.Pump();
    benchmark::DoNotOptimize(request->Outcome().text);
  }
}
BENCHMARK(BM_HttpFormRoundTrip)->Unit(benchmark::kMicrosecond);

void BM_PumpWithNothingFinished(benchmark::State& state) {
  platform::Logger logger;
  platform::CurlHttpClient client(logger);
  for (auto _ : state) client.Pump();
}
BENCHMARK(BM_PumpWithNothingFinished);

// A 512 x 512 picture with some detail, about the size of a competition image.
std::vector<std::uint8_t> CompetitionPng() {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 512, 512, 32, SDL_PIXELFORMAT_RGBA32);
  auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
  for (int y = 0; y < 512; ++y) {
    for (int x = 0; x < 512; ++x) {
      std::uint8_t* p = pixels + y * surface->pitch + x * 4;
      p[0] = static_cast<std::uint8_t>(x);
      p[1] = static_cast<std::uint8_t>(y);
      p[2] = static_cast<std::uint8_t>((x * y) >> 4);
      p[3] = 255;
    }
  }
  std::vector<std::uint8_t> png(4u << 20);
  SDL_RWops* out = SDL_RWFromMem(png.data(), static_cast<int>(png.size()));
  IMG_SavePNG_RW(surface, out, 0);
  png.resize(static_cast<std::size_t>(SDL_RWtell(out)));
  SDL_RWclose(out);
  SDL_FreeSurface(surface);
  return png;
}

void BM_DecodePng512(benchmark::State& state) {
  const std::vector<std::uint8_t> png = CompetitionPng();
  for (auto _ : state) benchmark::DoNotOptimize(platform::DecodeImage(png));
  state.SetLabel(std::to_string(png.size() / 1024) + " KiB");
}
BENCHMARK(BM_DecodePng512)->Unit(benchmark::kMillisecond);

}  // namespace
