#include "engine/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Input.h"
#include "engine/detail/PixelRaster.h"

namespace brisk::engine {

namespace {

// Cached text, pictures and turned shapes unused for this many frames are dropped (hidden tabs keep
// theirs a while).
constexpr std::int64_t kTextKeepFrames = 120;
constexpr std::int64_t kImageKeepFrames = 600;
constexpr std::int64_t kShapeKeepFrames = 600;
constexpr std::int64_t kSweepEvery = 60;

// SDL's video, SDL_ttf and SDL_image are process-wide; count the renderers that use them.
int gSdlUsers = 0;

bool AcquireSdl(const std::string& videoDriver, std::string& error) {
  if (gSdlUsers == 0) {
    if (!videoDriver.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, videoDriver.c_str());
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // The software renderer draws into the window surface itself; accelerating that surface would
    // load a GL stack (and its leaks) for nothing.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = std::string("SDL video: ") + SDL_GetError();
      return false;
    }
    if (TTF_Init() != 0) {
      error = std::string("SDL_ttf: ") + TTF_GetError();
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      return false;
    }
    IMG_Init(IMG_INIT_PNG);
  }
  ++gSdlUsers;
  return true;
}

void ReleaseSdl() {
  if (--gSdlUsers > 0) return;
  // SDL_image stays initialised: other layers may be decoding pictures with it on their threads.
  TTF_Quit();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// A label's rendered text. The texture is the label's own and outlives changes of its text: a new
// text is written into it, and it is made again only when the text outgrows it, since making and
// freeing textures is what a changing label would otherwise pay for (the software renderer's cost
// of freeing one grows with the number of textures drawn).
struct TextEntry {
  std::uint64_t version = 0;
  int pixelSize = 0;
  bool bold = false;
  int wrapWidth = 0;
  TextAlign align = TextAlign::kLeft;
  bool drawn = false;  // the texture holds this text
  SDL_Texture* texture = nullptr;
  int capacityWidth = 0;
  int capacityHeight = 0;
  int width = 0;
  int height = 0;
  std::int64_t lastUsed = 0;
};

// Room for a text texture: a little more than asked, so that a text that grows by a character or
// a line keeps its texture.
int TextCapacity(int needed, int step) { return (needed + step - 1) / step * step + step; }

struct ImageEntry {
  std::weak_ptr<const platform::Image> image;
  SDL_Texture* texture = nullptr;
  std::int64_t lastUsed = 0;
};

// A turned shape is drawn from a coverage mask made once per pixel size, radius and hole.
using ShapeKey = std::array<int, 8>;

struct ShapeEntry {
  SDL_Texture* texture = nullptr;
  std::int64_t lastUsed = 0;
};

// The rectangle FillRect fills inside an outline of `width`; StrokeRect's hole is the same one, so
// the two meet exactly.
RectF InsideOutline(const RectF& rect, float width) {
  return {rect.x + width, rect.y + width, rect.w - 2 * width, rect.h - 2 * width};
}

class SdlRenderer final : public Renderer {
 public:
  SdlRenderer(SDL_Window* window, SDL_Renderer* renderer, SdlRendererOptions options)
      : window_(window), renderer_(renderer), options_(std::move(options)) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_StopTextInput();
    UpdateViewport();
  }

  ~SdlRenderer() override {
    for (auto& [id, entry] : text_) SDL_DestroyTexture(entry.texture);
    for (auto& [key, entry] : images_) SDL_DestroyTexture(entry.texture);
    for (auto& [key, entry] : shapes_) SDL_DestroyTexture(entry.texture);
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    ReleaseSdl();
  }

  // Checks that both fonts open; done once so a missing font is an error at start, not a blank app.
  bool CheckFonts(std::string& error) {
    if (Font(false, 32) == nullptr || Font(true, 32) == nullptr) {
      error = std::string("font: ") + TTF_GetError();
      return false;
    }
    return true;
  }

  bool IsHeadless() const override { return false; }
  void RaiseWindow() override { SDL_RaiseWindow(window_); }

  void BeginFrame(Colour background) override {
    ++frame_;
    UpdateViewport();
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    // The bands a letterbox leaves take the canvas colour too, so a window whose shape differs from
    // the canvas (or rounds to a fraction of a pixel) shows no dark edges.
    SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, 255);
    SDL_RenderClear(renderer_);
    if (frame_ % kSweepEvery == 0) Sweep();
  }

  void FillRect(const RectF& rect, Colour colour, float radius, float rotation) override {
    if (colour.a == 0 || rect.Empty()) return;
    if (IsTurned(rect, radius, rotation)) return DrawTurnedShape(rect, radius, 0.0f, colour, rotation);
    const detail::PixelShape shape = Snap(rect, radius);
    if (shape.Empty()) return;
    if (shape.radius == 0) {
      const SDL_Rect px{shape.left, shape.top, shape.right - shape.left, shape.bottom - shape.top};
      SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
      SDL_RenderFillRect(renderer_, &px);
      return;
    }
    raster_.Rasterise(shape, nullptr, coverage_);
    DrawCoverage(colour);
  }

  void StrokeRect(const RectF& rect, Colour colour, float width, float radius, float rotation) override {
    if (colour.a == 0 || rect.Empty() || width <= 0.0f) return;
    if (IsTurned(rect, radius, rotation)) return DrawTurnedShape(rect, radius, width, colour, rotation);
    const detail::PixelShape outer = Snap(rect, radius);
    const detail::PixelShape hole = Snap(InsideOutline(rect, width), std::max(0.0f, radius - width));
    raster_.Rasterise(outer, &hole, coverage_);
    DrawCoverage(colour);
  }

  void DrawImage(const platform::ImagePtr& image, const RectF& rect, Colour tint, float rotation) override {
    if (!image || image->width <= 0 || image->height <= 0 || tint.a == 0) return;
    SDL_Texture* texture = ImageTexture(image);
    if (texture == nullptr) return;
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    if (rotation == 0.0f) {
      // On the same pixel edges as the panels around it.
      const detail::PixelShape shape = Snap(rect, 0.0f);
      if (shape.Empty()) return;
      const SDL_Rect px{shape.left, shape.top, shape.right - shape.left, shape.bottom - shape.top};
      SDL_RenderCopy(renderer_, texture, nullptr, &px);
      return;
    }
    const SDL_FRect px = ToPixels(rect);
    SDL_RenderCopyExF(renderer_, texture, nullptr, &px, rotation, nullptr, SDL_FLIP_NONE);
  }

  void DrawText(const TextDraw& text) override {
    if (text.text.empty() || text.colour.a == 0) return;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(text.fontSize * scale_)));
    const int wrapWidth = text.wrap ? std::max(1, static_cast<int>(text.rect.w * scale_)) : 0;
    TextEntry& entry = text_[text.cacheId];
    if (!entry.drawn || entry.version != text.version || entry.pixelSize != pixelSize || entry.bold != text.bold ||
        entry.wrapWidth != wrapWidth || entry.align != text.align) {
      RenderText(entry, text, pixelSize, wrapWidth);
    }
    entry.lastUsed = frame_;
    if (!entry.drawn) return;
    SDL_SetTextureColorMod(entry.texture, text.colour.r, text.colour.g, text.colour.b);
    SDL_SetTextureAlphaMod(entry.texture, text.colour.a);
    const SDL_FRect box = ToPixels(text.rect);
    const auto w = static_cast<float>(entry.width);
    const auto h = static_cast<float>(entry.height);
    float x = box.x;
    if (text.align == TextAlign::kCentre) x = box.x + (box.w - w) * 0.5f;
    if (text.align == TextAlign::kRight) x = box.x + box.w - w;
    float y = box.y;
    if (text.verticalAlign == VerticalAlign::kMiddle) y = box.y + (box.h - h) * 0.5f;
    if (text.verticalAlign == VerticalAlign::kBottom) y = box.y + box.h - h;
    const SDL_Rect src{0, 0, entry.width, entry.height};
    const SDL_FRect dst{std::round(x), std::round(y), w, h};
    SDL_RenderCopyF(renderer_, entry.texture, &src, &dst);
  }

  Vec2 MeasureText(std::string_view text, float fontSize, bool bold) override {
    const int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * scale_)));
    TTF_Font* font = Font(bold, pixelSize);
    if (font == nullptr || text.empty()) return {0.0f, fontSize * 1.17f};
    int w = 0;
    int h = 0;
    const std::string copy(text);
    TTF_SizeUTF8(font, copy.c_str(), &w, &h);
    return {static_cast<float>(w) / scale_, static_cast<float>(h) / scale_};
  }

  void PushClip(const RectF& rect) override {
    // The same pixel edges as a panel of this rectangle, so a list's rows end where its clip does.
    const detail::PixelShape edges = Snap(rect, 0.0f);
    SDL_Rect clip{edges.left, edges.top, std::max(0, edges.right - edges.left), std::max(0, edges.bottom - edges.top)};
    if (!clips_.empty()) {
      SDL_Rect both;
      if (!SDL_IntersectRect(&clips_.back(), &clip, &both)) both = SDL_Rect{0, 0, 0, 0};
      clip = both;
    }
    clips_.push_back(clip);
    ApplyClip();
  }

  void PopClip() override {
    if (!clips_.empty()) clips_.pop_back();
    ApplyClip();
  }

  bool EndFrame(const std::string& screenshotPath, std::string& error) override {
    bool ok = true;
    if (!screenshotPath.empty()) ok = WritePng(screenshotPath, error);
    SDL_RenderPresent(renderer_);
    return ok;
  }

  bool PollEvents(Input& input) override {
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      switch (event.type) {
        case SDL_QUIT:
          open = false;
          break;
        case SDL_MOUSEBUTTONDOWN:
          if (event.button.button == SDL_BUTTON_LEFT) input.PushPointerDown(ToCanvas(event.button.x, event.button.y));
          break;
        case SDL_MOUSEBUTTONUP:
          if (event.button.button == SDL_BUTTON_LEFT) input.PushPointerUp(ToCanvas(event.button.x, event.button.y));
          break;
        case SDL_MOUSEMOTION:
          input.PushPointerMove(ToCanvas(event.motion.x, event.motion.y));
          break;
        case SDL_MOUSEWHEEL:
          // SDL's positive y turns the wheel away from the user, which shows what lies above.
          input.PushWheel(input.PointerPosition(), -event.wheel.preciseY);
          break;
        case SDL_TEXTINPUT:
          input.PushText(event.text.text);
          break;
        case SDL_KEYDOWN:
          switch (event.key.keysym.sym) {
            case SDLK_BACKSPACE:
              input.PushKey(Key::kBackspace);
              break;
            case SDLK_RETURN:
            case SDLK_KP_ENTER:
              input.PushKey(Key::kEnter);
              break;
            case SDLK_ESCAPE:
              input.PushKey(Key::kEscape);
              break;
            case SDLK_TAB:
              input.PushKey(Key::kTab);
              break;
            default:
              break;
          }
          break;
        default:
          break;
      }
    }
    return open;
  }

  void SetTextEntry(bool on) override {
    if (on == textEntry_) return;
    textEntry_ = on;
    if (on) {
      SDL_StartTextInput();
    } else {
      SDL_StopTextInput();
    }
  }

 private:
  void UpdateViewport() {
    SDL_GetRendererOutputSize(renderer_, &outputWidth_, &outputHeight_);
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    pixelsPerPoint_ = windowWidth > 0 ? static_cast<float>(outputWidth_) / static_cast<float>(windowWidth) : 1.0f;
    const auto w = static_cast<float>(outputWidth_);
    const auto h = static_cast<float>(outputHeight_);
    scale_ = std::max(1e-3f, std::min(w / kCanvasWidth, h / kCanvasHeight));
    offsetX_ = std::floor((w - kCanvasWidth * scale_) * 0.5f);
    offsetY_ = std::floor((h - kCanvasHeight * scale_) * 0.5f);
  }

  SDL_FRect ToPixels(const RectF& rect) const {
    return {offsetX_ + rect.x * scale_, offsetY_ + rect.y * scale_, rect.w * scale_, rect.h * scale_};
  }

  detail::PixelShape Snap(const RectF& rect, float radius) const {
    const SDL_FRect px = ToPixels(rect);
    return detail::SnapToPixels(px.x, px.y, px.w, px.h, radius * scale_);
  }

  Vec2 ToCanvas(int windowX, int windowY) const {
    const float px = static_cast<float>(windowX) * pixelsPerPoint_;
    const float py = static_cast<float>(windowY) * pixelsPerPoint_;
    return {(px - offsetX_) / scale_, (py - offsetY_) / scale_};
  }

  void ApplyClip() {
    if (clips_.empty()) {
      SDL_RenderSetClipRect(renderer_, nullptr);
    } else if (clips_.back().w <= 0 || clips_.back().h <= 0) {
      // SDL treats an empty clip rectangle as no clip at all; clip to one pixel off the canvas.
      const SDL_Rect nowhere{-2, -2, 1, 1};
      SDL_RenderSetClipRect(renderer_, &nowhere);
    } else {
      SDL_RenderSetClipRect(renderer_, &clips_.back());
    }
  }

  // A turn changes nothing for a circle, nor for whole turns.
  static bool IsTurned(const RectF& rect, float radius, float rotation) {
    if (std::abs(std::remainder(rotation, 360.0f)) < 0.01f) return false;
    return !(rect.w == rect.h && radius * 2.0f >= rect.w);
  }

  // Full runs in the colour itself, then each coverage level of the edge pixels at its share of
  // the colour's alpha. The runs and edges never share a pixel.
  void DrawCoverage(Colour colour) {
    sdlRects_.clear();
    for (const detail::PixelRect& run : coverage_.runs) sdlRects_.push_back(SDL_Rect{run.x, run.y, run.w, run.h});
    SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
    SDL_RenderFillRects(renderer_, sdlRects_.data(), static_cast<int>(sdlRects_.size()));
    for (int level = 1; level < detail::kFullCoverage; ++level) {
      const auto& pixels = coverage_.edges[static_cast<std::size_t>(level)];
      const int alpha = (colour.a * level + detail::kFullCoverage / 2) / detail::kFullCoverage;
      if (pixels.empty() || alpha == 0) continue;
      sdlPoints_.clear();
      for (const detail::PixelPoint& p : pixels) sdlPoints_.push_back(SDL_Point{p.x, p.y});
      SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, static_cast<Uint8>(alpha));
      SDL_RenderDrawPoints(renderer_, sdlPoints_.data(), static_cast<int>(sdlPoints_.size()));
    }
  }

  // A turned shape is one blit of its coverage mask, so it too covers each pixel once. The mask
  // keeps a clear pixel around the shape so that its turned straight edges are smoothed too.
  void DrawTurnedShape(const RectF& rect, float radius, float outlineWidth, Colour colour, float rotation) {
    const SDL_FRect px = ToPixels(rect);
    const auto w = static_cast<float>(std::max(1L, std::lround(px.w)));
    const auto h = static_cast<float>(std::max(1L, std::lround(px.h)));
    const detail::PixelShape outer = detail::SnapToPixels(1.0f, 1.0f, w, h, radius * scale_);
    detail::PixelShape hole;
    if (outlineWidth > 0.0f) {
      const float inset = outlineWidth * scale_;
      hole = detail::SnapToPixels(1.0f + inset, 1.0f + inset, w - 2 * inset, h - 2 * inset,
                                  std::max(0.0f, radius - outlineWidth) * scale_);
    }
    SDL_Texture* texture = ShapeTexture(outer, hole);
    if (texture == nullptr) return;
    SDL_SetTextureColorMod(texture, colour.r, colour.g, colour.b);
    SDL_SetTextureAlphaMod(texture, colour.a);
    const SDL_FRect dst{px.x + (px.w - w) * 0.5f - 1.0f, px.y + (px.h - h) * 0.5f - 1.0f, w + 2.0f, h + 2.0f};
    SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, rotation, nullptr, SDL_FLIP_NONE);
  }

  SDL_Texture* ShapeTexture(const detail::PixelShape& outer, const detail::PixelShape& hole) {
    const ShapeKey key{outer.right, outer.bottom, outer.radius, hole.left, hole.top, hole.right, hole.bottom, hole.radius};
    ShapeEntry& entry = shapes_[key];
    entry.lastUsed = frame_;
    if (entry.texture != nullptr) return entry.texture;
    const int width = outer.right + 1;
    const int height = outer.bottom + 1;
    SDL_Surface* mask = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (mask == nullptr) return nullptr;
    const detail::PixelShape* cutOut = hole.Empty() ? nullptr : &hole;
    for (int y = 0; y < height; ++y) {
      auto* row = static_cast<std::uint8_t*>(mask->pixels) + static_cast<std::ptrdiff_t>(y) * mask->pitch;
      for (int x = 0; x < width; ++x) {
        int level = raster_.CoverageAt(outer, x, y);
        if (cutOut != nullptr) level = std::max(0, level - raster_.CoverageAt(*cutOut, x, y));
        std::uint8_t* texel = row + static_cast<std::ptrdiff_t>(x) * 4;
        texel[0] = texel[1] = texel[2] = 255;
        texel[3] = static_cast<std::uint8_t>(level * 255 / detail::kFullCoverage);
      }
    }
    entry.texture = SDL_CreateTextureFromSurface(renderer_, mask);
    SDL_FreeSurface(mask);
    if (entry.texture != nullptr) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    return entry.texture;
  }

  TTF_Font* Font(bool bold, int pixelSize) {
    const auto key = std::make_pair(bold, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    const std::string& path = bold ? options_.boldFontPath : options_.fontPath;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (font != nullptr) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    fonts_[key] = font;
    return font;
  }

  void RenderText(TextEntry& entry, const TextDraw& text, int pixelSize, int wrapWidth) {
    entry.version = text.version;
    entry.pixelSize = pixelSize;
    entry.bold = text.bold;
    entry.wrapWidth = wrapWidth;
    entry.align = text.align;
    entry.drawn = false;
    SDL_Surface* surface = RenderTextSurface(text, pixelSize, wrapWidth);
    if (surface != nullptr && surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
      SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(surface);
      surface = converted;
    }
    if (surface == nullptr) return;
    if (TextTextureFits(entry, surface->w, surface->h)) {
      const SDL_Rect area{0, 0, surface->w, surface->h};
      entry.drawn = SDL_UpdateTexture(entry.texture, &area, surface->pixels, surface->pitch) == 0;
      entry.width = surface->w;
      entry.height = surface->h;
    }
    SDL_FreeSurface(surface);
  }

  // A surface of the text in white on clear (SDL_ttf lays it out, kerned, from its per-font cache
  // of rendered glyphs), or null.
  SDL_Surface* RenderTextSurface(const TextDraw& text, int pixelSize, int wrapWidth) {
    TTF_Font* font = Font(text.bold, pixelSize);
    if (font == nullptr) return nullptr;
    const std::string copy(text.text);
    const SDL_Color white{255, 255, 255, 255};
    if (wrapWidth == 0) return TTF_RenderUTF8_Blended(font, copy.c_str(), white);
    TTF_SetFontWrappedAlign(font, text.align == TextAlign::kCentre  ? TTF_WRAPPED_ALIGN_CENTER
                                  : text.align == TextAlign::kRight ? TTF_WRAPPED_ALIGN_RIGHT
                                                                    : TTF_WRAPPED_ALIGN_LEFT);
    return TTF_RenderUTF8_Blended_Wrapped(font, copy.c_str(), white, static_cast<Uint32>(wrapWidth));
  }

  // Makes sure the entry's texture holds `width` x `height`; false when it cannot be made.
  bool TextTextureFits(TextEntry& entry, int width, int height) {
    if (entry.texture != nullptr && width <= entry.capacityWidth && height <= entry.capacityHeight) return true;
    if (entry.texture != nullptr) SDL_DestroyTexture(entry.texture);
    entry.capacityWidth = TextCapacity(std::max(width, entry.capacityWidth), 32);
    entry.capacityHeight = TextCapacity(std::max(height, entry.capacityHeight), 16);
    entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      entry.capacityWidth, entry.capacityHeight);
    if (entry.texture == nullptr) return false;
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    return true;
  }

  SDL_Texture* ImageTexture(const platform::ImagePtr& image) {
    ImageEntry& entry = images_[image.get()];
    entry.lastUsed = frame_;
    // The same address with an expired owner is a new picture that reused the memory.
    if (entry.texture != nullptr && !entry.image.expired()) return entry.texture;
    if (entry.texture != nullptr) SDL_DestroyTexture(entry.texture);
    entry.image = image;
    entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image->width,
                                      image->height);
    if (entry.texture == nullptr) return nullptr;
    if (image->rgba.size() >= static_cast<std::size_t>(image->width) * image->height * 4) {
      SDL_UpdateTexture(entry.texture, nullptr, image->rgba.data(), image->width * 4);
    }
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    return entry.texture;
  }

  void Sweep() {
    std::erase_if(text_, [this](auto& item) {
      if (frame_ - item.second.lastUsed <= kTextKeepFrames) return false;
      if (item.second.texture != nullptr) SDL_DestroyTexture(item.second.texture);
      return true;
    });
    std::erase_if(shapes_, [this](auto& item) {
      if (frame_ - item.second.lastUsed <= kShapeKeepFrames) return false;
      if (item.second.texture != nullptr) SDL_DestroyTexture(item.second.texture);
      return true;
    });
    std::erase_if(images_, [this](auto& item) {
      if (!item.second.image.expired() && frame_ - item.second.lastUsed <= kImageKeepFrames) return false;
      if (item.second.texture != nullptr) SDL_DestroyTexture(item.second.texture);
      return true;
    });
  }

  bool WritePng(const std::string& path, std::string& error) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, outputWidth_, outputHeight_, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
      error = SDL_GetError();
      return false;
    }
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) == 0;
    if (!ok) error = SDL_GetError();
    if (ok && IMG_SavePNG(surface, path.c_str()) != 0) {
      ok = false;
      error = IMG_GetError();
    }
    SDL_FreeSurface(surface);
    return ok;
  }

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  SdlRendererOptions options_;
  int outputWidth_ = 0;
  int outputHeight_ = 0;
  float pixelsPerPoint_ = 1.0f;
  float scale_ = 1.0f;
  float offsetX_ = 0.0f;
  float offsetY_ = 0.0f;
  std::int64_t frame_ = 0;
  bool textEntry_ = false;
  std::vector<SDL_Rect> clips_;
  detail::PixelRaster raster_;
  detail::PixelCoverage coverage_;
  std::vector<SDL_Rect> sdlRects_;
  std::vector<SDL_Point> sdlPoints_;
  std::map<ShapeKey, ShapeEntry> shapes_;
  std::map<std::pair<bool, int>, TTF_Font*> fonts_;
  std::unordered_map<std::uint64_t, TextEntry> text_;
  std::unordered_map<const platform::Image*, ImageEntry> images_;
};

}  // namespace

std::unique_ptr<Renderer> CreateSdlRenderer(const SdlRendererOptions& options, std::string& error) {
  if (!AcquireSdl(options.videoDriver, error)) return nullptr;
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.windowWidth, options.windowHeight, flags);
  if (window == nullptr) {
    error = std::string("window: ") + SDL_GetError();
    ReleaseSdl();
    return nullptr;
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == nullptr) {
    error = std::string("renderer: ") + SDL_GetError();
    SDL_DestroyWindow(window);
    ReleaseSdl();
    return nullptr;
  }
  auto result = std::make_unique<SdlRenderer>(window, renderer, options);
  if (!result->CheckFonts(error)) return nullptr;
  return result;
}

}  // namespace brisk::engine
