// A real render under SDL's offscreen driver, written to PNG and read back.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Application.h"
#include "engine/SdlRenderer.h"
#include "engine/UiBuilder.h"

namespace brisk::engine {
namespace {

constexpr Colour kBackground{24, 26, 32, 255};
constexpr Colour kTeal{63, 193, 201, 255};

// Pixels of a PNG written by the renderer, as RGBA bytes.
class Png {
 public:
  explicit Png(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) return;
    surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
  }
  ~Png() { SDL_FreeSurface(surface_); }
  bool Ok() const { return surface_ != nullptr; }
  int Width() const { return surface_->w; }
  int Height() const { return surface_->h; }
  Colour At(int x, int y) const {
    const auto* p = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }

 private:
  SDL_Surface* surface_ = nullptr;
};

std::unique_ptr<Renderer> OffscreenRenderer() {
  SdlRendererOptions options;
  options.videoDriver = "offscreen";
  options.windowWidth = 450;
  options.windowHeight = 975;
  options.hidden = true;
  std::string error;
  auto renderer = CreateSdlRenderer(options, error);
  EXPECT_NE(renderer, nullptr) << error;
  return renderer;
}

platform::ImagePtr Checkerboard() {
  auto image = std::make_shared<platform::Image>();
  image->width = image->height = 8;
  for (int i = 0; i < 64; ++i) {
    const bool dark = ((i % 8) + (i / 8)) % 2 == 0;
    const std::uint8_t v = dark ? 40 : 230;
    image->rgba.insert(image->rgba.end(), {v, v, static_cast<std::uint8_t>(dark ? 120 : 230), 255});
  }
  return image;
}

// A screen of every control, laid out as a phone form.
void BuildSample(Application& app) {
  GameObject& canvas = app.CreateObject("Canvas");
  ui::AddPanel(canvas, "Background", kBackground);
  Panel& header = ui::AddPanel(canvas, "Header", kTeal);
  header.Rect().Place(anchors::kTop, {0, 0}, {1125, 300});
  Label& title = ui::AddLabel(header.Object(), "Title", "Brisklane", 110, colours::kWhite);
  title.SetBold(true);
  title.align = TextAlign::kCentre;

  Panel& card = ui::AddPanel(canvas, "Card", {44, 47, 58, 255}, 40);
  card.Rect().Place(anchors::kTop, {0, 380}, {1000, 1300});
  GameObject& form = card.Object();
  Label& intro = ui::AddLabel(form, "Intro", "Win a prize every day. Walk, collect coins and enter competitions.", 46,
                              {220, 222, 230, 255});
  intro.Rect().Place(anchors::kTop, {0, 50}, {880, 160});
  TextInput& email = ui::AddTextInput(form, "Email", "E-mail address");
  email.Rect().Place(anchors::kTop, {0, 250}, {880, 140});
  TextInput& password = ui::AddTextInput(form, "Password", "Password", true);
  password.Rect().Place(anchors::kTop, {0, 430}, {880, 140});
  password.SetText("hunter22");
  Toggle& terms = ui::AddToggle(form, "Terms", "I accept the terms", true);
  terms.Rect().Place(anchors::kTop, {0, 620}, {880, 90});
  terms.checkColour = kTeal;
  Label& termsText = *terms.Object().FindChild("Label")->GetComponent<Label>();
  termsText.colour = {220, 222, 230, 255};
  Scrollbar& bar = ui::AddScrollbar(form, "Slider");
  bar.Rect().Place(anchors::kTop, {0, 770}, {880, 40});
  bar.SetValue(0.3f);
  bar.handleColour = kTeal;
  ImageView& picture = ui::AddImage(form, "Picture", Checkerboard());
  picture.Rect().Place(anchors::kTop, {0, 850}, {240, 240});
  Button& submit = ui::AddButton(form, "SubmitButton", "Register");
  submit.Rect().Place(anchors::kBottom, {0, -40}, {880, 150});
  submit.normalColour = kTeal;

  VerticalList& list = ui::AddVerticalList(canvas, "List", 24);
  list.Rect().Place(anchors::kTop, {0, 1760}, {1000, 600});
  for (int i = 0; i < 6; ++i) {
    Panel& row = ui::AddPanel(list.Object(), "Row", {52, 56, 70, 255}, 24);
    row.Rect().size = {1000, 160};
    Label& text = ui::AddLabel(row.Object(), "Text", "Competition " + std::to_string(i + 1), 50);
    text.Rect().Stretch(40, 0, 40, 0);
  }
}

TEST(SdlRender, APanelAndTextReachThePng) {
  Application app({}, OffscreenRenderer());
  ASSERT_FALSE(app.IsHeadless());
  app.RegisterScreen("Sample", BuildSample);
  ASSERT_TRUE(app.LoadScreen("Sample"));
  app.RunFrames(2);
  // BRISK_ENGINE_SAMPLE_PNG keeps the picture somewhere to look at.
  const char* keep = std::getenv("BRISK_ENGINE_SAMPLE_PNG");
  const std::string path =
      keep != nullptr ? keep : (std::filesystem::path(::testing::TempDir()) / "engine_sample.png").string();
  std::string error;
  ASSERT_TRUE(app.SaveScreenshot(path, error)) << error;

  Png png(path);
  ASSERT_TRUE(png.Ok()) << IMG_GetError();
  ASSERT_EQ(png.Width(), 450);
  ASSERT_EQ(png.Height(), 975);
  const float scale = 450.0f / kCanvasWidth;  // canvas units to pixels
  auto at = [&](float x, float y) {
    return png.At(static_cast<int>(x * scale), static_cast<int>(y * scale));
  };
  EXPECT_EQ(at(60, 40), kTeal);              // the header panel, away from its title
  EXPECT_EQ(at(562, 2300), kBackground);     // below everything
  EXPECT_EQ(at(62.5f + 5, 380 + 200), (Colour{44, 47, 58, 255}));  // inside the card

  // The title's letters: white pixels inside the header's middle, none at its edge.
  int white = 0;
  for (int y = static_cast<int>(90 * scale); y < static_cast<int>(210 * scale); ++y) {
    for (int x = static_cast<int>(300 * scale); x < static_cast<int>(825 * scale); ++x) {
      const Colour c = png.At(x, y);
      if (c.r > 240 && c.g > 240 && c.b > 240) ++white;
    }
  }
  EXPECT_GT(white, 200);
}

TEST(SdlRender, AnUnchangedLabelIsNotRenderedAgainAndScreenshotsNeedAWindow) {
  Application headless;
  std::string error;
  EXPECT_FALSE(headless.SaveScreenshot("/tmp/never.png", error));
  EXPECT_FALSE(error.empty());

  Application app({}, OffscreenRenderer());
  Label& label = ui::AddLabel(app.CreateObject("Canvas"), "Text", "same", 60);
  const auto version = label.Version();
  label.SetText("same");
  EXPECT_EQ(label.Version(), version);
  label.SetText("other");
  EXPECT_NE(label.Version(), version);
  app.RequestScreenshot("/nonexistent-dir/shot.png");
  app.RunFrame();
  EXPECT_FALSE(app.LastScreenshotError().empty());
}

}  // namespace
}  // namespace brisk::engine
