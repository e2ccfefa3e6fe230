/*
 * Presses and drags pass through MoveTo to SetValue, and Draw shows the stored value through
 * HandleRect, the geometry both paths share.
 */
#include "engine/Scrollbar.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Renderer.h"

namespace brisk::engine {

void Scrollbar::SetValue(float value, bool notify) {
  const float clamped = std::clamp(value, 0.0f, 1.0f);
  if (clamped == value_) return;
  value_ = clamped;
  if (notify && onValueChanged) {
    // The copy keeps the running callable alive if the handler reassigns onValueChanged.
    const auto handler = onValueChanged;
    handler(value_);
  }
}

RectF Scrollbar::HandleRect(const RectF& track) const {
  const float share = std::clamp(handleSize, 0.0f, 1.0f);
  if (vertical) {
    const float h = track.h * share;
    // The value spans only the free length: track 100, share 0.2, value 0.5 puts a 20 handle at
    // 40.
    return {track.x, track.y + (track.h - h) * value_, track.w, h};
  }
  const float w = track.w * share;
  return {track.x + (track.w - w) * value_, track.y, w, track.h};
}

void Scrollbar::MoveTo(Vec2 position) {
  const RectF track = Object().WorldRect();
  const RectF handle = HandleRect(track);
  const float free = vertical ? track.h - handle.h : track.w - handle.w;
  // A handle filling the track cannot move, and dividing by zero is avoided.
  if (free <= 0.0f) return;
  // Subtracting half the handle centres it on the pointer; SetValue clamps overshoot.
  const float along = vertical ? position.y - track.y - handle.h * 0.5f : position.x - track.x - handle.w * 0.5f;
  SetValue(along / free);
}

void Scrollbar::OnPointerDown(Vec2 position) { MoveTo(position); }

void Scrollbar::OnPointerDrag(Vec2 position) { MoveTo(position); }

void Scrollbar::Draw(const DrawContext& context) {
  const float radius = std::min(context.rect.w, context.rect.h) * 0.5f;
  context.renderer.FillRect(context.rect, trackColour.Faded(context.alpha), radius);
  context.renderer.FillRect(HandleRect(context.rect), handleColour.Faded(context.alpha), radius);
}

}  // namespace brisk::engine
