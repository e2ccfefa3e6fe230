// The cost of one frame: an empty screen, 1,000 labels whose text changes every frame, a screen of
// rounded panels, headless and under SDL's offscreen driver with the software renderer, and popups
// coming and going with a reward always in flight, headless.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Appearance.h"
#include "engine/Application.h"
#include "engine/Flight.h"
#include "engine/SdlRenderer.h"
#include "engine/UiBuilder.h"

namespace brisk::engine {
namespace {

// Rewrites its label's text every frame, as a countdown does.
class Ticker : public Component {
 public:
  // Update dereferences this without a check, so it must be set before the first frame runs;
  // BuildLabels does so as it adds the component.
  Label* label = nullptr;

 protected:
  // The modulo keeps the text to at most five digits, so it stays about as long as the initial
  // "00000"; there is no zero padding, so frame 100007 shows "7".
  void Update() override { label->SetText(std::to_string(App().GetTime().FrameCount() % 100000)); }
};

void BuildLabels(Application& app, int count, bool changing) {
  GameObject& canvas = app.CreateObject("Canvas");
  ui::AddPanel(canvas, "Background", {24, 26, 32, 255});
  for (int i = 0; i < count; ++i) {
    Label& label = ui::AddLabel(canvas, "Label", "00000", 36);
    // Ten columns, filled row by row: label 37 is in column 7 of row 3, at x 784 and y 72.
    label.Rect().Place(anchors::kTopLeft, {static_cast<float>(i % 10) * 112.0f, static_cast<float>(i / 10) * 24.0f},
                       {110, 24});
    if (changing) label.Object().AddComponent<Ticker>().label = &label;
  }
}

// A scrolling menu's worth of rounded shapes: opaque cards, translucent pills and outlined rings,
// at the default window's fractional canvas scale.
void BuildRoundedPanels(Application& app, int count) {
  GameObject& canvas = app.CreateObject("Canvas");
  ui::AddPanel(canvas, "Background", {24, 26, 32, 255});
  for (int i = 0; i < count; ++i) {
    const float x = static_cast<float>(i % 4) * 280.0f + 5.0f;
    // Rows are 48 apart but panels are 120 high, so each panel overlaps the two rows below it and
    // the translucent pills have something to blend with.
    const float y = static_cast<float>(i / 4) * 48.0f;
    Panel* panel = nullptr;
    // Three kinds over four columns shift by one in each row: row 0 starts with a card, row 1 (i =
    // 4) with a pill.
    switch (i % 3) {
      case 0:
        panel = &ui::AddPanel(canvas, "Card", {250, 250, 252, 255}, 40.0f);
        break;
      case 1:
        panel = &ui::AddPanel(canvas, "Pill", {63, 193, 201, 160}, 60.0f);
        break;
      default:
        panel = &ui::AddPanel(canvas, "Ring", colours::kClear, 30.0f);
        panel->outlineColour = {255, 196, 60, 255};
        panel->outlineWidth = 9.0f;
        break;
    }
    panel->Rect().Place(anchors::kTopLeft, {x, y}, {270.0f, 120.0f});
  }
}

// Returns null when SDL cannot make the renderer; the error text is dropped, and callers skip
// their benchmark.
std::unique_ptr<Renderer> Offscreen() {
  // Set before the renderer is created so that SDL sees it; the final 0 keeps a value already in
  // the environment.
  setenv("SDL_RENDER_DRIVER", "software", 0);
  SdlRendererOptions options;
  options.videoDriver = "offscreen";
  options.vsync = false;
  std::string error;
  return CreateSdlRenderer(options, error);
}

// One item is one frame, so the reported items per second are frames per second.
void RunFrames(benchmark::State& state, Application& app) {
  app.RunFrames(3);  // warm caches
  for (auto _ : state) app.RunFrame();
  state.SetItemsProcessed(state.iterations());
}

void BM_HeadlessEmptyFrame(benchmark::State& state) {
  Application app;
  app.CreateObject("Canvas");
  RunFrames(state, app);
}
BENCHMARK(BM_HeadlessEmptyFrame);

void BM_HeadlessThousandChangingLabels(benchmark::State& state) {
  Application app;
  BuildLabels(app, 1000, true);
  RunFrames(state, app);
}
BENCHMARK(BM_HeadlessThousandChangingLabels);

// The baseline for the changing labels below: the same 1,000 labels without tickers, so the
// difference is the cost of new text.
void BM_OffscreenThousandStillLabels(benchmark::State& state) {
  auto renderer = Offscreen();
  if (!renderer) return state.SkipWithError("no SDL renderer");
  Application app({}, std::move(renderer));
  BuildLabels(app, 1000, false);
  RunFrames(state, app);
}
BENCHMARK(BM_OffscreenThousandStillLabels)->Unit(benchmark::kMillisecond);

// At the player's text size in percent: above 100 every changed label is fitted to its rectangle.
void BM_OffscreenThousandChangingLabels(benchmark::State& state) {
  auto renderer = Offscreen();
  if (!renderer) return state.SkipWithError("no SDL renderer");
  Application app({}, std::move(renderer));
  app.SetTextScale(static_cast<float>(state.range(0)) / 100.0f);
  BuildLabels(app, 1000, true);
  RunFrames(state, app);
}
BENCHMARK(BM_OffscreenThousandChangingLabels)->ArgName("textSize")->Arg(100)->Arg(150)->Unit(benchmark::kMillisecond);

void BM_OffscreenRoundedPanels(benchmark::State& state) {
  // Checked before the move, since an Application without a renderer runs headless and would time
  // the wrong thing.
  auto renderer = Offscreen();
  if (!renderer) return state.SkipWithError("no SDL renderer");
  Application app({}, std::move(renderer));
  BuildRoundedPanels(app, static_cast<int>(state.range(0)));
  RunFrames(state, app);
}
// 200 panels make 50 rows: 67 cards, 67 pills and 66 rings.
BENCHMARK(BM_OffscreenRoundedPanels)->Arg(200)->Unit(benchmark::kMillisecond);

// Keeps popups moving: each one that came to rest is hidden, and each one that went is shown again;
// a reward is launched whenever the last one arrived.
class Restless : public Component {
 public:
  std::vector<Appearance*> popups;
  bool flying = false;

 protected:
  void Update() override {
    for (Appearance* popup : popups) {
      if (popup->Moving()) continue;
      if (popup->Object().ActiveSelf()) {
        popup->Hide();
      } else {
        popup->Show();
      }
    }
    if (flying) return;
    GameObject& reward = App().CreateObject("Reward");
    reward.Rect().Place(anchors::kTopLeft, anchors::kCentre, {560.0f, 1200.0f}, {400.0f, 100.0f});
    ui::AddLabel(reward, "Text", "+5 coins", 60.0f);
    auto& flight = reward.AddComponent<Flight>();
    flight.to = {900.0f, 170.0f};
    flight.arrived = [this] { flying = false; };
    flying = true;
  }
};

void BM_HeadlessPopupsInMotion(benchmark::State& state) {
  Application app;
  auto& restless = app.CreateObject("Driver").AddComponent<Restless>();
  for (int i = 0; i < state.range(0); ++i) {
    GameObject& popup = app.CreateObject("Popup");
    popup.Rect().Place(anchors::kCentre, {0.0f, 0.0f}, {900.0f, 1200.0f});
    ui::AddLabel(popup, "Title", "You won!", 70.0f);
    popup.SetActive(false);
    restless.popups.push_back(&popup.AddComponent<Appearance>());
  }
  RunFrames(state, app);
}
BENCHMARK(BM_HeadlessPopupsInMotion)->Arg(1)->Arg(20);

}  // namespace
}  // namespace brisk::engine

BENCHMARK_MAIN();
