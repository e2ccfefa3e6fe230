#include "engine/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Input.h"

namespace brisk::engine {

namespace {

constexpr float kPi = 3.14159265358979f;
// Cached text and pictures unused for this many frames are dropped (hidden tabs keep theirs a while).
constexpr std::int64_t kTextKeepFrames = 120;
constexpr std::int64_t kImageKeepFrames = 600;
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

struct TextEntry {
  std::uint64_t version = 0;
  int pixelSize = 0;
  bool bold = false;
  int wrapWidth = 0;
  TextAlign align = TextAlign::kLeft;
  SDL_Texture* texture = nullptr;
  int width = 0;
  int height = 0;
  std::int64_t lastUsed = 0;
};

struct ImageEntry {
  std::weak_ptr<const platform::Image> image;
  SDL_Texture* texture = nullptr;
  std::int64_t lastUsed = 0;
};

SDL_Color ToSdl(Colour c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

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

  void BeginFrame(Colour background) override {
    ++frame_;
    UpdateViewport();
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_FRect canvas{offsetX_, offsetY_, kCanvasWidth * scale_, kCanvasHeight * scale_};
    SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, 255);
    SDL_RenderFillRectF(renderer_, &canvas);
    if (frame_ % kSweepEvery == 0) Sweep();
  }

  void FillRect(const RectF& rect, Colour colour, float radius, float rotation) override {
    if (colour.a == 0 || rect.Empty()) return;
    const SDL_FRect px = ToPixels(rect);
    const float r = std::min({radius * scale_, px.w * 0.5f, px.h * 0.5f});
    if (r < 0.75f && rotation == 0.0f) {
      SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
      SDL_RenderFillRectF(renderer_, &px);
      return;
    }
    FillRoundedGeometry(px, r, colour, rotation);
  }

  void DrawImage(const platform::ImagePtr& image, const RectF& rect, Colour tint, float rotation) override {
    if (!image || image->width <= 0 || image->height <= 0 || tint.a == 0) return;
    SDL_Texture* texture = ImageTexture(image);
    if (texture == nullptr) return;
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    const SDL_FRect px = ToPixels(rect);
    SDL_RenderCopyExF(renderer_, texture, nullptr, &px, rotation, nullptr, SDL_FLIP_NONE);
  }

  void DrawText(const TextDraw& text) override {
    if (text.text.empty() || text.colour.a == 0) return;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(text.fontSize * scale_)));
    const int wrapWidth = text.wrap ? std::max(1, static_cast<int>(text.rect.w * scale_)) : 0;
    TextEntry& entry = text_[text.cacheId];
    if (entry.texture == nullptr || entry.version != text.version || entry.pixelSize != pixelSize ||
        entry.bold != text.bold || entry.wrapWidth != wrapWidth || entry.align != text.align) {
      RenderText(entry, text, pixelSize, wrapWidth);
    }
    entry.lastUsed = frame_;
    if (entry.texture == nullptr) return;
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
    const SDL_FRect dst{std::round(x), std::round(y), w, h};
    SDL_RenderCopyF(renderer_, entry.texture, nullptr, &dst);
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
    const SDL_FRect px = ToPixels(rect);
    SDL_Rect clip{static_cast<int>(std::floor(px.x)), static_cast<int>(std::floor(px.y)),
                  static_cast<int>(std::ceil(px.w)), static_cast<int>(std::ceil(px.h))};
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

  // Four quarter-circle fans, each around its own corner's centre, joined by five quads (a cross).
  // Short triangles keep the software rasteriser's rounding even on all four corners, which one
  // long fan from the middle does not.
  void FillRoundedGeometry(const SDL_FRect& px, float radius, Colour colour, float rotation) {
    const int segments = std::clamp(static_cast<int>(radius / 2.0f), 4, 16);
    const SDL_Color c = ToSdl(colour);
    const float cx = px.x + px.w * 0.5f;
    const float cy = px.y + px.h * 0.5f;
    const float cosR = std::cos(rotation * kPi / 180.0f);
    const float sinR = std::sin(rotation * kPi / 180.0f);
    vertices_.clear();
    indices_.clear();
    auto add = [&](float x, float y) {
      const float dx = x - cx;
      const float dy = y - cy;
      vertices_.push_back(SDL_Vertex{{cx + dx * cosR - dy * sinR, cy + dx * sinR + dy * cosR}, c, {0.0f, 0.0f}});
      return static_cast<int>(vertices_.size()) - 1;
    };
    auto quad = [&](int a, int b, int d, int e) { indices_.insert(indices_.end(), {a, b, d, a, d, e}); };
    const float left = px.x + radius;
    const float right = px.x + px.w - radius;
    const float top = px.y + radius;
    const float bottom = px.y + px.h - radius;
    // Corner centres clockwise from the top-right, each with its arc's starting angle.
    const float corners[4][3] = {{right, top, -90.0f}, {right, bottom, 0.0f}, {left, bottom, 90.0f}, {left, top, 180.0f}};
    int centre[4];
    int first[4];
    int last[4];
    for (int k = 0; k < 4; ++k) {
      centre[k] = add(corners[k][0], corners[k][1]);
      for (int i = 0; i <= segments; ++i) {
        const float angle = (corners[k][2] + 90.0f * static_cast<float>(i) / static_cast<float>(segments)) * kPi / 180.0f;
        const int v = add(corners[k][0] + radius * std::cos(angle), corners[k][1] + radius * std::sin(angle));
        if (i == 0) first[k] = v;
        if (i > 0) indices_.insert(indices_.end(), {centre[k], v - 1, v});
        last[k] = v;
      }
    }
    quad(centre[3], centre[0], centre[1], centre[2]);  // middle
    quad(last[3], first[0], centre[0], centre[3]);     // top strip
    quad(last[0], first[1], centre[1], centre[0]);     // right strip
    quad(last[1], first[2], centre[2], centre[1]);     // bottom strip
    quad(last[2], first[3], centre[3], centre[2]);     // left strip
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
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
    if (entry.texture != nullptr) SDL_DestroyTexture(entry.texture);
    entry = TextEntry{text.version, pixelSize, text.bold, wrapWidth, text.align, nullptr, 0, 0, frame_};
    TTF_Font* font = Font(text.bold, pixelSize);
    if (font == nullptr) return;
    const std::string copy(text.text);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = nullptr;
    if (wrapWidth > 0) {
      TTF_SetFontWrappedAlign(font, text.align == TextAlign::kCentre  ? TTF_WRAPPED_ALIGN_CENTER
                                    : text.align == TextAlign::kRight ? TTF_WRAPPED_ALIGN_RIGHT
                                                                      : TTF_WRAPPED_ALIGN_LEFT);
      surface = TTF_RenderUTF8_Blended_Wrapped(font, copy.c_str(), white, static_cast<Uint32>(wrapWidth));
    } else {
      surface = TTF_RenderUTF8_Blended(font, copy.c_str(), white);
    }
    if (surface == nullptr) return;
    entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    entry.width = surface->w;
    entry.height = surface->h;
    SDL_FreeSurface(surface);
    if (entry.texture != nullptr) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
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
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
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
