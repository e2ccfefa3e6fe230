// A real render under SDL's offscreen driver, written to PNG and read back.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/ParticleSystem.h"
#include "engine/SdlRenderer.h"
#include "engine/UiBuilder.h"
#include "support/TableCase.h"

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

std::unique_ptr<Renderer> OffscreenRenderer(int windowWidth = 450, int windowHeight = 975) {
  SdlRendererOptions options;
  options.videoDriver = "offscreen";
  options.windowWidth = windowWidth;
  options.windowHeight = windowHeight;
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

// The window's pixels after a label showed each of `texts` in turn, one a frame.
std::vector<Colour> PixelsAfterShowing(const std::vector<std::string>& texts) {
  Application app({}, OffscreenRenderer());
  GameObject& canvas = app.CreateObject("Canvas");
  ui::AddPanel(canvas, "Background", kBackground);
  Label& label = ui::AddLabel(canvas, "Text", texts.front(), 80);
  label.Rect().Place(anchors::kTop, {0, 200}, {1000, 400});
  label.align = TextAlign::kCentre;
  for (const std::string& text : texts) {
    label.SetText(text);
    app.RunFrame();
  }
  const std::string path = (std::filesystem::path(::testing::TempDir()) / "engine_label.png").string();
  std::string error;
  EXPECT_TRUE(app.SaveScreenshot(path, error)) << error;
  Png png(path);
  std::vector<Colour> pixels;
  if (!png.Ok()) return pixels;
  for (int y = 0; y < png.Height(); ++y) {
    for (int x = 0; x < png.Width(); ++x) pixels.push_back(png.At(x, y));
  }
  return pixels;
}

TEST(SdlRender, AChangedLabelShowsExactlyWhatAFreshLabelOfItsNewTextWould) {
  const std::string longText = "A much longer text than the one before, wrapped onto several lines";
  const std::vector<std::vector<std::string>> changes = {
      {"12:59", "13:00"},         // the same size
      {"1", longText},            // outgrows the text it had
      {longText, "Ended"},        // shrinks: nothing of the longer text is left
      {"Ended", "Ended", ""},     // emptied: nothing drawn
  };
  const std::vector<Colour> blank = PixelsAfterShowing({""});
  for (const auto& texts : changes) {
    SCOPED_TRACE(texts.front() + " -> " + texts.back());
    const std::vector<Colour> changed = PixelsAfterShowing(texts);
    ASSERT_FALSE(changed.empty());
    EXPECT_TRUE(changed == PixelsAfterShowing({texts.back()}));
    EXPECT_EQ(changed == blank, texts.back().empty());
  }
}

// A window whose canvas scale (0.37067) and letterbox offsets are fractional: every edge of a
// shape falls part-way into a pixel.
constexpr int kOddWidth = 417;
constexpr int kOddHeight = 903;

std::string Describe(Colour c) {
  return "rgba(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
         std::to_string(c.a) + ")";
}

// Where the renderer puts canvas units in a window of the given size (its letterbox mapping).
struct CanvasMapping {
  CanvasMapping(int width, int height)
      : scale(std::min(static_cast<float>(width) / kCanvasWidth, static_cast<float>(height) / kCanvasHeight)),
        offsetX(std::floor((static_cast<float>(width) - kCanvasWidth * scale) * 0.5f)),
        offsetY(std::floor((static_cast<float>(height) - kCanvasHeight * scale) * 0.5f)) {}
  float scale;
  float offsetX;
  float offsetY;
};

// Renders what `build` puts on the canvas into a window of `width` x `height` and writes it as PNG.
std::string RenderCanvas(const std::string& name, int width, int height, const std::function<void(GameObject&)>& build) {
  Application app({}, OffscreenRenderer(width, height));
  GameObject& canvas = app.CreateObject("Canvas");
  ui::AddPanel(canvas, "Background", kBackground);
  build(canvas);
  app.RunFrames(2);
  const std::string path = (std::filesystem::path(::testing::TempDir()) / (name + ".png")).string();
  std::string error;
  EXPECT_TRUE(app.SaveScreenshot(path, error)) << error;
  return path;
}

Panel& PlacePanel(GameObject& canvas, const RectF& rect, Colour colour, float radius) {
  Panel& panel = ui::AddPanel(canvas, "Shape", colour, radius);
  panel.Rect().Place(anchors::kTopLeft, {rect.x, rect.y}, {rect.w, rect.h});
  return panel;
}

// The window pixels at least two pixels inside the rounded rectangle `rect` (canvas units): clear
// of the edge pixels its corner arcs and edges only partly cover.
std::vector<std::pair<int, int>> InteriorPixels(const CanvasMapping& map, const RectF& rect, float radius) {
  const float halfW = rect.w * map.scale * 0.5f;
  const float halfH = rect.h * map.scale * 0.5f;
  const float centreX = map.offsetX + rect.x * map.scale + halfW;
  const float centreY = map.offsetY + rect.y * map.scale + halfH;
  const float r = std::min({radius * map.scale, halfW, halfH});
  std::vector<std::pair<int, int>> pixels;
  for (int y = static_cast<int>(centreY - halfH); y <= static_cast<int>(centreY + halfH); ++y) {
    for (int x = static_cast<int>(centreX - halfW); x <= static_cast<int>(centreX + halfW); ++x) {
      // The signed distance from the pixel's centre to the shape's edge (negative inside).
      const float qx = std::abs(static_cast<float>(x) + 0.5f - centreX) - halfW + r;
      const float qy = std::abs(static_cast<float>(y) + 0.5f - centreY) - halfH + r;
      const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
      const float distance = outside + std::min(std::max(qx, qy), 0.0f) - r;
      if (distance <= -2.0f) pixels.emplace_back(x, y);
    }
  }
  return pixels;
}

// Counts the pixels that differ from `expected` by more than `tolerance` in a channel, and
// describes the first of them.
int CountOff(const Png& png, const std::vector<std::pair<int, int>>& pixels, Colour expected, int tolerance,
             std::string& first) {
  int off = 0;
  for (const auto& [x, y] : pixels) {
    const Colour c = png.At(x, y);
    const bool near = std::abs(c.r - expected.r) <= tolerance && std::abs(c.g - expected.g) <= tolerance &&
                      std::abs(c.b - expected.b) <= tolerance;
    if (near) continue;
    if (off++ == 0) first = Describe(c) + " at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
  }
  return off;
}

::testing::AssertionResult Near(Colour actual, Colour expected, int tolerance) {
  const bool near = std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
                    std::abs(actual.b - expected.b) <= tolerance;
  if (near) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Describe(actual) << " is not within " << tolerance << " of "
                                       << Describe(expected);
}

// The source-over blend of an opaque background and `over`, as SDL's software renderer rounds
// it within two per channel.
Colour Blend(Colour over, Colour under) {
  auto mix = [&](int top, int bottom) {
    return static_cast<std::uint8_t>((top * over.a + bottom * (255 - over.a) + 127) / 255);
  };
  return {mix(over.r, under.r), mix(over.g, under.g), mix(over.b, under.b), 255};
}

struct ShapeCase {
  const char* name;
  RectF rect;
  float radius;
  Colour colour;
};

std::ostream& operator<<(std::ostream& out, const ShapeCase& shape) {
  return out << shape.name << " at {" << shape.rect.x << ", " << shape.rect.y << ", " << shape.rect.w << ", "
             << shape.rect.h << "} radius " << shape.radius << " " << Describe(shape.colour);
}

// Shapes at fractional positions and sizes: cards, pills, a toggle box and a circle, opaque and
// translucent. Each must fill its inside with one colour: no seam where its parts meet.
TEST(SdlRender, RoundedPanelsAtAFractionalScaleFillEvenly) {
  const ShapeCase cases[] = {
      {"card", {62.5f, 101.3f, 1000.0f, 520.7f}, 40.0f, {250, 250, 252, 255}},
      {"pill button", {120.2f, 700.9f, 501.7f, 150.0f}, 75.0f, kTeal},
      {"text input", {62.5f, 900.4f, 880.3f, 140.0f}, 24.0f, {255, 255, 255, 255}},
      {"toggle box", {700.7f, 700.2f, 90.0f, 90.0f}, 14.0f, {240, 242, 246, 255}},
      {"circle", {850.3f, 1100.6f, 171.0f, 171.0f}, 85.5f, {255, 196, 60, 255}},
      {"translucent card", {62.5f, 1100.1f, 700.3f, 400.9f}, 50.0f, {63, 193, 201, 128}},
      {"translucent pill", {100.9f, 1600.3f, 900.1f, 120.2f}, 60.1f, {255, 255, 255, 40}},
      {"faint square", {100.4f, 1800.6f, 700.2f, 300.3f}, 0.0f, {200, 60, 60, 90}},
  };
  const std::string path = RenderCanvas("rounded_fractional", kOddWidth, kOddHeight, [&](GameObject& canvas) {
    for (const ShapeCase& shape : cases) PlacePanel(canvas, shape.rect, shape.colour, shape.radius);
  });
  Png png(path);
  ASSERT_TRUE(png.Ok()) << IMG_GetError();
  const CanvasMapping map(kOddWidth, kOddHeight);
  ASSERT_NE(map.scale * 1000.0f, std::round(map.scale * 1000.0f)) << "the scale should be fractional";
  for (const ShapeCase& shape : cases) {
    const test::TableCase row(shape);
    const auto pixels = InteriorPixels(map, shape.rect, shape.radius);
    ASSERT_GT(pixels.size(), 100u);
    // Every inside pixel is the first one's colour, and that is the fill over the background.
    const Colour inside = png.At(pixels.front().first, pixels.front().second);
    std::string first;
    EXPECT_EQ(CountOff(png, pixels, inside, 0, first), 0) << "first off: " << first << ", inside " << Describe(inside);
    EXPECT_TRUE(Near(inside, Blend(shape.colour, kBackground), 2));
  }
}

// Outlines: only the ring is drawn, so a clear fill shows the background and a translucent fill
// blends with the background alone; turned outlines too.
TEST(SdlRender, AnOutlinedPanelDrawsOnlyItsRing) {
  constexpr Colour kGold{255, 196, 60, 255};
  constexpr Colour kFaintFill{255, 255, 255, 60};
  struct OutlineCase {
    const char* name;
    RectF rect;
    float radius;
    Colour fill;
    float rotation;
  };
  const OutlineCase cases[] = {
      {"clear fill", {100.3f, 200.7f, 600.1f, 400.2f}, 60.0f, colours::kClear, 0.0f},
      {"clear circle", {750.6f, 200.2f, 300.0f, 300.0f}, 150.0f, colours::kClear, 0.0f},
      {"translucent fill", {100.3f, 800.1f, 600.9f, 400.4f}, 40.0f, kFaintFill, 0.0f},
      {"turned clear fill", {200.5f, 1400.3f, 600.2f, 500.6f}, 50.0f, colours::kClear, -12.0f},
  };
  constexpr float kWidth = 20.0f;
  const std::string path = RenderCanvas("outlines", kOddWidth, kOddHeight, [&](GameObject& canvas) {
    for (const OutlineCase& shape : cases) {
      Panel& panel = PlacePanel(canvas, shape.rect, shape.fill, shape.radius);
      panel.outlineColour = kGold;
      panel.outlineWidth = kWidth;
      panel.Rect().rotation = shape.rotation;
    }
  });
  Png png(path);
  ASSERT_TRUE(png.Ok()) << IMG_GetError();
  const CanvasMapping map(kOddWidth, kOddHeight);
  for (const OutlineCase& shape : cases) {
    const test::TableCase row(shape.name);
    const RectF& r = shape.rect;
    // A point given from the shape's centre, turned with it (clockwise, y down).
    const float turn = shape.rotation * 3.14159265f / 180.0f;
    auto at = [&](float dx, float dy) {
      const float x = r.x + r.w * 0.5f + dx * std::cos(turn) - dy * std::sin(turn);
      const float y = r.y + r.h * 0.5f + dx * std::sin(turn) + dy * std::cos(turn);
      return png.At(static_cast<int>(map.offsetX + x * map.scale), static_cast<int>(map.offsetY + y * map.scale));
    };
    // The middle of the ring's left and top sides, then the middle of the shape.
    EXPECT_TRUE(Near(at(-r.w * 0.5f + kWidth * 0.5f, 0.0f), kGold, 2));
    EXPECT_TRUE(Near(at(0.0f, -r.h * 0.5f + kWidth * 0.5f), kGold, 2));
    const Colour centre = at(0.0f, 0.0f);
    EXPECT_TRUE(Near(centre, Blend(shape.fill, kBackground), 2));
    if (shape.rotation != 0.0f) continue;
    // Inside the ring, one colour right up to it: the fill neither overlaps the ring nor leaves a gap.
    const RectF hole{r.x + kWidth, r.y + kWidth, r.w - 2 * kWidth, r.h - 2 * kWidth};
    const auto pixels = InteriorPixels(map, hole, std::max(0.0f, shape.radius - kWidth));
    std::string first;
    EXPECT_EQ(CountOff(png, pixels, centre, 0, first), 0) << "first off: " << first;
  }
}

}  // namespace
}  // namespace brisk::engine

namespace brisk::engine {
namespace {

// Confetti reaches the window: pieces of a red texture tinted white appear where the burst flies,
// and the canvas is clear again once it has ended.
TEST(SdlRender, AConfettiBurstIsDrawnWithItsTextureAndLeavesNothingBehind) {
  ApplicationOptions options;
  options.background = kBackground;
  Application app(options, OffscreenRenderer());
  GameObject& emitter = app.CreateObject("Confetti");
  emitter.Rect().Place(anchors::kCentre, {0, 0}, {10, 10});
  auto& confetti = emitter.AddComponent<ParticleSystem>();
  confetti.burstCount = 150;
  confetti.lifetime = 0.5f;
  confetti.lifetimeJitter = 0.0f;
  confetti.SetTexture(std::make_shared<platform::Image>(platform::Image{2, 2, std::vector<std::uint8_t>{
      230, 30, 40, 255, 230, 30, 40, 255, 230, 30, 40, 255, 230, 30, 40, 255}}));
  confetti.Play();
  app.RunFrames(6);

  const auto redPixels = [&](const std::string& name) {
    const std::string path = (std::filesystem::path(::testing::TempDir()) / (name + ".png")).string();
    std::string error;
    EXPECT_TRUE(app.SaveScreenshot(path, error)) << error;
    Png png(path);
    int red = 0;
    for (int y = 0; y < png.Height(); y += 2) {
      for (int x = 0; x < png.Width(); x += 2) {
        const Colour c = png.At(x, y);
        if (c.r > 150 && c.g < 90) ++red;
      }
    }
    return red;
  };
  EXPECT_GT(redPixels("confetti_flying"), 50);
  app.RunFrames(30);
  EXPECT_FALSE(confetti.IsPlaying());
  EXPECT_EQ(redPixels("confetti_ended"), 0);
}

}  // namespace
}  // namespace brisk::engine
