/*
 * Stacks an object's active children in a scrolling column. Layout measures the column, clamps the
 * scroll offset and writes each child's rectangle, which ShowsRow then judges. ScrollToRow only
 * sets the offset, so rows stay put until the next Layout.
 */
#include "engine/VerticalList.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Renderer.h"

namespace brisk::engine {

float VerticalList::MaxScroll() const { return std::max(0.0f, contentHeight_ - viewHeight_); }

bool VerticalList::ShowsRow(const GameObject& row) const {
  // Layout pins each row's top edge at position.y in the list's own units.
  if (!placed_) return true;
  const RectTransform& rect = row.Rect();
  const float top = rect.position.y;
  const float bottom = top + rect.size.y * rect.scale.y;
  return bottom >= 0.0f && top <= viewHeight_;
}

void VerticalList::ScrollToRow(const GameObject& row) {
  // Leaves out padding.top, so with padding.top 10 and 200 of rows and gaps above, Layout puts the
  // row at 10 - 200 + 200 = 10.
  float top = 0.0f;
  bool first = true;
  for (const auto& child : Object().AllChildren()) {
    if (child->IsDestroyed() || !child->ActiveSelf()) continue;
    if (!first) top += spacing;
    first = false;
    if (child.get() == &row) {
      scroll_ = top;
      return;
    }
    top += child->Rect().size.y * child->Rect().scale.y;
  }
}

void VerticalList::Layout() {
  const Vec2 view = Object().LocalSize();
  viewHeight_ = view.y;
  placed_ = true;
  const float innerWidth = std::max(0.0f, view.x - padding.left - padding.right);

  // Two passes: the content height bounds the scroll offset the children are placed with.
  float height = padding.top;
  bool first = true;
  for (const auto& child : Object().AllChildren()) {
    if (child->IsDestroyed() || !child->ActiveSelf()) continue;
    if (!first) height += spacing;
    first = false;
    RectTransform& rect = child->Rect();
    // Dividing by scale makes the scaled width fit: inner width 300 at scale 0.5 gives size 600.
    // Zero scale cannot be divided by.
    if (stretchChildWidth && rect.scale.x != 0.0f) rect.size.x = innerWidth / rect.scale.x;
    height += rect.size.y * rect.scale.y;
  }
  contentHeight_ = height + padding.bottom;
  // Must follow the contentHeight_ update, which MaxScroll reads: content 900 in a view of 600
  // caps the offset at 300.
  scroll_ = std::clamp(scroll_, 0.0f, MaxScroll());

  // Centre of the padded area as a fraction of the width: view 400 with only left padding 40 gives
  // (40 + 180) / 400 = 0.55.
  const float anchorX = view.x > 0.0f ? (padding.left + innerWidth * 0.5f) / view.x : 0.5f;
  float y = padding.top - scroll_;
  first = true;
  for (const auto& child : Object().AllChildren()) {
    if (child->IsDestroyed() || !child->ActiveSelf()) continue;
    if (!first) y += spacing;
    first = false;
    RectTransform& rect = child->Rect();
    rect.anchorMin = {anchorX, 0.0f};
    rect.anchorMax = {anchorX, 0.0f};
    rect.pivot = {0.5f, 0.0f};
    rect.position = {0.0f, y};
    y += rect.size.y * rect.scale.y;
  }
}

void VerticalList::Draw(const DrawContext& context) {
  if (background.a > 0) context.renderer.FillRect(context.rect, background.Faded(context.alpha));
}

}  // namespace brisk::engine
