/*
 * Keeps a text and its style and passes them to the renderer with an id fixed at construction and
 * a version that the setters raise only on a real change.
 */
#include "engine/Label.h"

#include <atomic>

namespace brisk::engine {

std::uint64_t NextTextCacheId() {
  static std::atomic<std::uint64_t> next{1};
  // Only uniqueness matters, so relaxed order is enough even with several threads.
  return next.fetch_add(1, std::memory_order_relaxed);
}

Label::Label(std::string text, float fontSize, Colour textColour)
    : colour(textColour), text_(std::move(text)), fontSize_(fontSize), cacheId_(NextTextCacheId()) {
  raycastTarget = false;
}

void Label::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  ++version_;
}

void Label::SetFontSize(float size) {
  if (size == fontSize_) return;
  fontSize_ = size;
  ++version_;
}

void Label::SetBold(bool bold) {
  if (bold == bold_) return;
  bold_ = bold;
  ++version_;
}

void Label::Draw(const DrawContext& context) {
  if (text_.empty() || colour.a == 0) return;
  TextDraw draw;
  draw.cacheId = cacheId_;
  draw.version = version_;
  draw.text = text_;
  // Scaled here because the rectangle is already in canvas units: size 48 at scale 0.5 draws at
  // 24.
  draw.fontSize = fontSize_ * context.transform.scale.y;
  draw.bold = bold_;
  draw.colour = colour.Faded(context.alpha);
  draw.rect = context.rect;
  draw.align = align;
  draw.verticalAlign = verticalAlign;
  draw.wrap = wrap;
  context.renderer.DrawText(draw);
}

}  // namespace brisk::engine
