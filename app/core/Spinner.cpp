/*
 * Draws the dots clockwise from the object's rotation, with size and brightness both growing with
 * the dot's index, so turning the object is enough to animate it.
 */
#include "app/core/Spinner.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Renderer.h"

namespace brisk::app {

Spinner::Spinner(engine::Colour dotColour) : colour(dotColour) { raycastTarget = false; }

void Spinner::Draw(const engine::DrawContext& context) {
  if (dots <= 0) return;
  const engine::Vec2 centre = context.rect.Centre();
  const float diameter = std::min(context.rect.w, context.rect.h);
  const float dot = diameter * dotFraction;
  // Half a dot is kept free at the edge: a 150 square gives dots of 24 and a ring of 63, and 63 +
  // 12 = 75 just fits.
  const float ring = (diameter - dot) * 0.5f;
  for (int i = 0; i < dots; ++i) {
    // The last dot leads the turn and is the brightest; the others trail behind it, fading.
    const float degrees = context.rotation + 360.0f * static_cast<float>(i) / static_cast<float>(dots);
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    const float x = centre.x + ring * std::sin(radians);
    const float y = centre.y - ring * std::cos(radians);
    // With ten dots this runs from 0.235 for the first to 1 for the last.
    const float brightness = 0.15f + 0.85f * static_cast<float>(i + 1) / static_cast<float>(dots);
    const float size = dot * (0.7f + 0.3f * static_cast<float>(i + 1) / static_cast<float>(dots));
    context.renderer.FillRect({x - size * 0.5f, y - size * 0.5f, size, size},
                              colour.Faded(brightness * context.alpha), size * 0.5f);
  }
}

}  // namespace brisk::app
