/*
 * Turns anchors, pivot, offset and size into a top-left corner and scale, which Child chains from
 * parent to child.
 */
#include "engine/RectTransform.h"

namespace brisk::engine {

void RectTransform::Stretch(float left, float top, float right, float bottom) {
  anchorMin = {0.0f, 0.0f};
  anchorMax = {1.0f, 1.0f};
  pivot = {0.0f, 0.0f};
  position = {left, top};
  // Negative because SizeIn adds it to the full span: margins 20 and 30 in a 1000-wide parent
  // leave 950.
  size = {-(left + right), -(top + bottom)};
}

void RectTransform::Place(Vec2 anchor, Vec2 offset, Vec2 rectSize) { Place(anchor, anchor, offset, rectSize); }

void RectTransform::Place(Vec2 anchor, Vec2 pivotPoint, Vec2 offset, Vec2 rectSize) {
  anchorMin = anchor;
  anchorMax = anchor;
  pivot = pivotPoint;
  position = offset;
  size = rectSize;
}

Vec2 RectTransform::SizeIn(Vec2 parentSize) const { return (anchorMax - anchorMin) * parentSize + size; }

Vec2 RectTransform::TopLeftIn(Vec2 parentSize) const {
  const Vec2 spanMin = anchorMin * parentSize;
  const Vec2 spanMax = anchorMax * parentSize;
  const Vec2 own = SizeIn(parentSize);
  // The pivot's reference point moves across the anchors' span with the pivot, as the size does.
  const Vec2 pivotAt = spanMin + (spanMax - spanMin) * pivot + position;
  // Centred in a 200-wide parent, width 50 at scale 2 starts at 100 - 0.5 * 50 * 2 = 50.
  return pivotAt - pivot * own * scale;
}

WorldTransform RectTransform::Child(const WorldTransform& parent, Vec2 parentSize) const {
  const Vec2 topLeft = TopLeftIn(parentSize);
  return {parent.origin + topLeft * parent.scale, parent.scale * scale};
}

}  // namespace brisk::engine
