/*
 * Holds styled text and turns it into a TextDraw for the renderer. The setters raise a version
 * only on a real change; that version travels with the label's fixed cache id in each draw, and
 * also helps decide whether the last fitted size still holds.
 */
#include "engine/Label.h"

#include <atomic>

#include "engine/TextBlock.h"

namespace brisk::engine {

std::uint64_t NextTextCacheId() {
  static std::atomic<std::uint64_t> next{1};
  // Relaxed order is enough because ids only have to differ; no other data is published through
  // the counter.
  return next.fetch_add(1, std::memory_order_relaxed);
}

Label::Label(std::string text, float fontSize, Colour textColour)
    : colour(textColour), text_(std::move(text)), fontSize_(fontSize), cacheId_(NextTextCacheId()) {
  // Text lets the pointer through to what lies behind it unless the caller turns this back on.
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

float Label::ShownFontSize(Renderer& renderer, Vec2 box, float scale, float textScale) const {
  const float built = fontSize_ * scale;
  // At a text scale of exactly 1 nothing is measured and the kept size is left alone.
  if (textScale == 1.0f) return built;
  if (fitted_.version != version_ || fitted_.box != box || fitted_.scale != scale || fitted_.textScale != textScale) {
    fitted_ = {version_, box, scale, textScale, FittedFontSize(renderer, text_, built, textScale, bold_, wrap, box)};
  }
  return fitted_.size;
}

void Label::Draw(const DrawContext& context) {
  if (text_.empty() || colour.a == 0) return;
  TextDraw draw;
  draw.cacheId = cacheId_;
  draw.version = version_;
  draw.text = text_;
  draw.fontSize = ShownFontSize(context.renderer, {context.rect.w, context.rect.h}, context.transform.scale.y,
                                context.textScale);
  draw.bold = bold_;
  draw.colour = colour.Faded(context.alpha);
  draw.rect = context.rect;
  draw.align = align;
  draw.verticalAlign = verticalAlign;
  draw.wrap = wrap;
  context.renderer.DrawText(draw);
}

}  // namespace brisk::engine
