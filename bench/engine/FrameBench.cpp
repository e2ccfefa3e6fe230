// The cost of one frame: an empty screen, and 1,000 labels whose text changes every frame,
// headless and under SDL's offscreen driver with the software renderer.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/Application.h"
#include "engine/SdlRenderer.h"
#include "engine/UiBuilder.h"

namespace brisk::engine {
namespace {

// Rewrites its label's text every frame, as a countdown does.
class Ticker : public Component {
 public:
  Label* label = nullptr;

 protected:
  void Update() override { label->SetText(std::to_string(App().GetTime().FrameCount() % 100000)); }
};

void BuildLabels(Application& app, int count, bool changing) {
  GameObject& canvas = app.CreateObject("Canvas");
  ui::AddPanel(canvas, "Background", {24, 26, 32, 255});
  for (int i = 0; i < count; ++i) {
    Label& label = ui::AddLabel(canvas, "Label", "00000", 36);
    label.Rect().Place(anchors::kTopLeft, {static_cast<float>(i % 10) * 112.0f, static_cast<float>(i / 10) * 24.0f},
                       {110, 24});
    if (changing) label.Object().AddComponent<Ticker>().label = &label;
  }
}

std::unique_ptr<Renderer> Offscreen() {
  setenv("SDL_RENDER_DRIVER", "software", 0);
  SdlRendererOptions options;
  options.videoDriver = "offscreen";
  options.vsync = false;
  std::string error;
  return CreateSdlRenderer(options, error);
}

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

void BM_OffscreenThousandStillLabels(benchmark::State& state) {
  auto renderer = Offscreen();
  if (!renderer) return state.SkipWithError("no SDL renderer");
  Application app({}, std::move(renderer));
  BuildLabels(app, 1000, false);
  RunFrames(state, app);
}
BENCHMARK(BM_OffscreenThousandStillLabels)->Unit(benchmark::kMillisecond);

void BM_OffscreenThousandChangingLabels(benchmark::State& state) {
  auto renderer = Offscreen();
  if (!renderer) return state.SkipWithError("no SDL renderer");
  Application app({}, std::move(renderer));
  BuildLabels(app, 1000, true);
  RunFrames(state, app);
}
BENCHMARK(BM_OffscreenThousandChangingLabels)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brisk::engine

BENCHMARK_MAIN();
