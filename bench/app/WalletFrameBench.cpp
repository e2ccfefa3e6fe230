// What the wallet's screens cost per frame, headless: the exchange screen at rest and while its
// view switch runs, and the main menu with its coming-soon tiles (and the vote panel open).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "app/AppScreens.h"
#include "app/core/AppContext.h"
#include "app/core/ScreenNames.h"
#include "app/core/SettingsKeys.h"
#include "app/wallet/TicketConversionSlider.h"
#include "engine/Application.h"
#include "engine/Button.h"
#include "platform/Platform.h"

namespace {

using namespace brisk;

// A headless app over the fake platform (every request fails at once) on `screen`.
class BenchApp {
 public:
  explicit BenchApp(std::string_view screen) : dir_(TempFolder()), fake_(Fake(dir_)), context_(*fake_.platform, app_) {
    app_.AddPump([platform = fake_.platform.get()] { platform->Pump(); });
    app::RegisterAppScreens(context_);
    fake_.platform->settings->SetText(app::keys::TicketTotal, "3");
    fake_.platform->settings->SetText(app::keys::CoinTotal, "40");
    fake_.platform->settings->SetInt(app::keys::MainMenuNotice, 1);
    app_.LoadScreen(screen);
    app_.RunFrames(60);
  }
  ~BenchApp() {
    app_.LoadScreen(app::screens::LandingScreen);
    std::filesystem::remove_all(dir_);
  }
  engine::Application& App() { return app_; }
  void Click(std::string_view name) { app_.Find(name)->GetComponent<engine::Button>()->Click(); }

 private:
  static std::filesystem::path TempFolder() {
    std::random_device random;
    return std::filesystem::temp_directory_path() / ("brisk-bench-" + std::to_string(random()));
  }
  static platform::FakePlatform Fake(const std::filesystem::path& dir) {
    platform::PlatformConfig config;
    config.dataDirectory = dir;
    config.logToStderr = false;
    return platform::MakeFakePlatform(config);
  }

  std::filesystem::path dir_;
  platform::FakePlatform fake_;
  engine::Application app_;
  app::AppContext context_;
};

// The exchange screen's three offers and two views; with `switching`, a view switch runs in every
// frame (each switch lasts 1 s, so about sixty overlap at any time at most).
void BM_ExchangeScreenFrame(benchmark::State& state) {
  BenchApp bench(app::screens::TicketExchange);
  const bool switching = state.range(0) != 0;
  int frame = 0;
  for (auto _ : state) {
    if (switching && frame++ % 60 == 0) bench.Click(frame % 120 == 1 ? "CoinViewButton" : "TicketViewButton");
    bench.App().RunFrame();
  }
}
BENCHMARK(BM_ExchangeScreenFrame)->Arg(0)->Arg(1)->ArgName("switching")->Unit(benchmark::kMicrosecond);

// The main menu on its coming-soon page, the vote panel closed or open.
void BM_ComingSoonPageFrame(benchmark::State& state) {
  BenchApp bench(app::screens::MainMenu);
  bench.Click("SoonTab");
  if (state.range(0) != 0) bench.Click("Comp1/VoteButton");
  bench.App().RunFrames(2);
  for (auto _ : state) bench.App().RunFrame();
}
BENCHMARK(BM_ComingSoonPageFrame)->Arg(0)->Arg(1)->ArgName("panelOpen")->Unit(benchmark::kMicrosecond);

}  // namespace
