#pragma once
// What the engine draws with. Every call is in canvas units (kCanvasWidth x kCanvasHeight); an
// implementation maps the canvas into its window. Two implementations: SdlRenderer (a window or
// SDL's offscreen driver) and HeadlessRenderer (draws nothing). Controllers never draw directly.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Geometry.h"
#include "platform/Image.h"

namespace brisk::engine {

class Input;

enum class TextAlign { kLeft, kCentre, kRight };
enum class VerticalAlign { kTop, kMiddle, kBottom };

// One block of text to draw. `cacheId` names the drawing element (a label) and `version` changes
// whenever its text, size or weight does, so an unchanged element reuses its rendered text.
struct TextDraw {
  std::uint64_t cacheId = 0;
  std::uint64_t version = 0;
  std::string_view text;
  float fontSize = 40.0f;  // canvas units, the line height's basis
  bool bold = false;
  Colour colour;
  RectF rect;              // the box the text is aligned (and wrapped) in
  TextAlign align = TextAlign::kLeft;
  VerticalAlign verticalAlign = VerticalAlign::kTop;
  bool wrap = true;        // break lines at the box's width
};

class Renderer {
 public:
  virtual ~Renderer() = default;

  // True when nothing is drawn (no window): the engine skips drawing but still lays out.
  virtual bool IsHeadless() const = 0;

  // Starts a frame, clearing the canvas to `background`.
  virtual void BeginFrame(Colour background) = 0;
  // Fills a rectangle with rounded corners (`radius` canvas units, 0 = square), turned by
  // `rotation` degrees clockwise about its centre.
  virtual void FillRect(const RectF& rect, Colour colour, float radius = 0.0f, float rotation = 0.0f) = 0;
  // Draws only the outline of the shape FillRect would fill: the ring `width` canvas units wide
  // along the inside of its edge. FillRect of `rect` inset by `width` (radius less `width`) fills
  // exactly the inside, neither overlapping the ring nor leaving a gap.
  virtual void StrokeRect(const RectF& rect, Colour colour, float width, float radius = 0.0f,
                          float rotation = 0.0f) = 0;
  // Draws `image` stretched over `rect`, tinted by `tint` (white = as is). The image's texture is
  // made once and kept while the image is alive.
  virtual void DrawImage(const platform::ImagePtr& image, const RectF& rect, Colour tint, float rotation = 0.0f) = 0;
  // Draws a block of text.
  virtual void DrawText(const TextDraw& text) = 0;
  // The size of `text` on one line at `fontSize`, in canvas units.
  virtual Vec2 MeasureText(std::string_view text, float fontSize, bool bold) = 0;
  // Restricts drawing to `rect` (intersected with the current clip) until the matching PopClip.
  virtual void PushClip(const RectF& rect) = 0;
  virtual void PopClip() = 0;
  // Ends the frame and shows it. When `screenshotPath` is not empty the frame is also written
  // there as PNG; returns false with `error` set when that fails.
  virtual bool EndFrame(const std::string& screenshotPath, std::string& error) = 0;

  // Moves window events (pointer, keys, text) into `input`. Returns false when the window was
  // asked to close.
  virtual bool PollEvents(Input& input) = 0;
  // Turns the platform's text entry (on-screen keyboard, IME) on or off.
  virtual void SetTextEntry(bool on) = 0;
  // Brings the window to the front, above other programs' windows; nothing without a window.
  virtual void RaiseWindow() {}
};

}  // namespace brisk::engine
