/*
 * Keeps an on/off state and draws it as a square box with a smaller square inside when on. Layout
 * and Draw both size the box by the shorter side, so the caption's offset matches what is drawn.
 */
#include "engine/Toggle.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Label.h"
#include "engine/Renderer.h"

namespace brisk::engine {

void Toggle::SetIsOn(bool on, bool notify) {
  if (on == isOn_) return;
  isOn_ = on;
  if (notify && onValueChanged) {
    const auto handler = onValueChanged;
    handler(isOn_);
  }
}

void Toggle::Layout() {
  const Vec2 size = Object().LocalSize();
  for (const auto& child : Object().AllChildren()) {
    if (child->IsDestroyed() || child->GetComponent<Label>() == nullptr) continue;
    // At 300 by 60 with a gap of 24, the first argument is 84. Only the first live child with a
    // Label is placed.
    child->Rect().Stretch(std::min(size.x, size.y) + captionGap, 0.0f, 0.0f, 0.0f);
    return;
  }
}

void Toggle::Draw(const DrawContext& context) {
  const float side = std::min(context.rect.w, context.rect.h);
  const RectF box{context.rect.x, context.rect.y + (context.rect.h - side) * 0.5f, side, side};
  const float alpha = context.alpha * (IsInteractable() ? 1.0f : 0.5f);
  const float radius = cornerRadius * context.transform.scale.y;
  context.renderer.FillRect(box, boxColour.Faded(alpha), radius);
  if (!isOn_) return;
  // A side of 50 gives an inset of 11 and a check 28 wide.
  const float inset = side * 0.22f;
  const RectF check{box.x + inset, box.y + inset, side - 2 * inset, side - 2 * inset};
  context.renderer.FillRect(check, checkColour.Faded(alpha), radius * 0.6f);
}

}  // namespace brisk::engine
