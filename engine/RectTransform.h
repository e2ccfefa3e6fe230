#pragma once
// The rectangle of an object, laid out inside its parent's rectangle (the canvas for a root).
//
// The anchors pick a point or a span of the parent (0,0 = top-left, 1,1 = bottom-right). The
// object's pivot (a point of its own rectangle, same units) sits at `position` canvas units from
// the anchor point. When the two anchors coincide the rectangle has `size`; when they span part
// of the parent, `size` is added to that span (so 0 fills the span exactly). `scale` scales the
// rectangle about its pivot and everything inside it. `rotation` (degrees, clockwise) turns the
// object's own drawing about its centre; it does not affect layout or input.
// New objects fill their parent: anchors (0,0)-(1,1), size 0.

#include "engine/Geometry.h"

namespace brisk::engine {

namespace anchors {
inline constexpr Vec2 kTopLeft{0.0f, 0.0f};
inline constexpr Vec2 kTop{0.5f, 0.0f};
inline constexpr Vec2 kTopRight{1.0f, 0.0f};
inline constexpr Vec2 kLeft{0.0f, 0.5f};
inline constexpr Vec2 kCentre{0.5f, 0.5f};
inline constexpr Vec2 kRight{1.0f, 0.5f};
inline constexpr Vec2 kBottomLeft{0.0f, 1.0f};
inline constexpr Vec2 kBottom{0.5f, 1.0f};
inline constexpr Vec2 kBottomRight{1.0f, 1.0f};
}  // namespace anchors

// Where a rectangle sits in canvas space: its top-left corner and the scale of its contents.
struct WorldTransform {
  Vec2 origin;             // canvas position of the rectangle's top-left corner
  Vec2 scale{1.0f, 1.0f};  // canvas units per local unit
};

class RectTransform {
 public:
  Vec2 anchorMin{0.0f, 0.0f};
  Vec2 anchorMax{1.0f, 1.0f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 position{0.0f, 0.0f};  // the pivot's offset from the anchor point, in the parent's units
  Vec2 size{0.0f, 0.0f};      // size, or what is added to the anchors' span
  Vec2 scale{1.0f, 1.0f};
  float rotation = 0.0f;      // degrees, clockwise, drawing only

  // Fills the parent, inset by the given margins (parent units).
  void Stretch(float left = 0.0f, float top = 0.0f, float right = 0.0f, float bottom = 0.0f);
  // Pins the rectangle to one `anchor` point of the parent with a fixed `size`; the pivot is the
  // same point of the rectangle, so Place(anchors::kTopLeft, {40, 60}, ...) puts the top-left
  // corner 40 right and 60 down from the parent's top-left corner.
  void Place(Vec2 anchor, Vec2 offset, Vec2 rectSize);
  // As Place, with a pivot other than the anchor.
  void Place(Vec2 anchor, Vec2 pivotPoint, Vec2 offset, Vec2 rectSize);
  // Sets the same scale on both axes.
  void SetScale(float uniform) { scale = {uniform, uniform}; }

  // The rectangle's size in its own units, inside a parent of `parentSize`.
  Vec2 SizeIn(Vec2 parentSize) const;
  // The rectangle's top-left corner in the parent's units (scale applied about the pivot).
  Vec2 TopLeftIn(Vec2 parentSize) const;
  // This rectangle's transform, given its parent's transform and size.
  WorldTransform Child(const WorldTransform& parent, Vec2 parentSize) const;
};

}  // namespace brisk::engine
