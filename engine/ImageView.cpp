/*
 * Draws a picture tinted by the colour, or a plain fill when there is no picture or it has no
 * pixels, fading either by the groups above.
 */
#include "engine/ImageView.h"

#include "engine/Renderer.h"

namespace brisk::engine {

RectF ImageView::ImageRect(const RectF& rect) const {
  if (!preserveAspect || !image_ || image_->width <= 0 || image_->height <= 0 || rect.Empty()) return rect;
  const float imageAspect = static_cast<float>(image_->width) / static_cast<float>(image_->height);
  const float rectAspect = rect.w / rect.h;
  // The picture is wider in proportion than the rectangle, so the width limits it: a 200x100
  // picture in a 100x100 rectangle gets h = 100 / 2 = 50 and starts 25 down.
  if (imageAspect > rectAspect) {
    const float h = rect.w / imageAspect;
    return {rect.x, rect.y + (rect.h - h) * 0.5f, rect.w, h};
  }
  const float w = rect.h * imageAspect;
  return {rect.x + (rect.w - w) * 0.5f, rect.y, w, rect.h};
}

void ImageView::Draw(const DrawContext& context) {
  if (colour.a == 0) return;
  if (image_ && image_->width > 0 && image_->height > 0) {
    context.renderer.DrawImage(image_, ImageRect(context.rect), colour.Faded(context.alpha), context.rotation);
    return;
  }
  context.renderer.FillRect(context.rect, colour.Faded(context.alpha), cornerRadius * context.transform.scale.y,
                            context.rotation);
}

}  // namespace brisk::engine
