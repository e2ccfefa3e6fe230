#include "engine/Panel.h"

#include <algorithm>

#include "engine/Renderer.h"

namespace brisk::engine {

void Panel::Draw(const DrawContext& context) {
  const float scale = context.transform.scale.y;
  const float radius = cornerRadius * scale;
  if (outlineWidth <= 0.0f || outlineColour.a == 0) {
    if (colour.a > 0) context.renderer.FillRect(context.rect, colour.Faded(context.alpha), radius, context.rotation);
    return;
  }
  // The ring and the fill inside it meet exactly, so a clear fill shows what lies behind.
  const float width = outlineWidth * scale;
  context.renderer.StrokeRect(context.rect, outlineColour.Faded(context.alpha), width, radius, context.rotation);
  const RectF inner{context.rect.x + width, context.rect.y + width, context.rect.w - 2 * width,
                    context.rect.h - 2 * width};
  if (colour.a > 0 && !inner.Empty()) {
    context.renderer.FillRect(inner, colour.Faded(context.alpha), std::max(0.0f, radius - width), context.rotation);
  }
}

}  // namespace brisk::engine
