#pragma once
// A scrolling column: the object's children are stacked from the top with spacing and padding,
// each centred across (or stretched to) the list's width and scaled by its own scale. Dragging or
// the wheel scrolls it; children are clipped to the list's rectangle, and a child whose rectangle
// lies wholly outside it (scrolled out of view) is neither laid out below, drawn nor hit.

#include "engine/Geometry.h"
#include "engine/Graphic.h"

namespace brisk::engine {

struct Padding {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
};

class VerticalList : public Graphic {
 public:
  explicit VerticalList(float gap = 20.0f) : spacing(gap) {}

  float spacing = 20.0f;         // canvas units between children
  Padding padding;
  bool stretchChildWidth = false;  // give children the list's width less the padding
  Colour background = colours::kClear;
  float wheelStep = 120.0f;      // canvas units per wheel notch

  // The stacked children's height with padding, in the list's units (after the last Layout).
  float ContentHeight() const { return contentHeight_; }
  // How far the content is scrolled up, 0 at the top.
  float ScrollOffset() const { return scroll_; }
  // The largest scroll offset the content allows.
  float MaxScroll() const;
  // Scrolls to `offset`, kept within 0..MaxScroll() at the next layout.
  void ScrollTo(float offset) { scroll_ = offset; }
  void ScrollBy(float delta) { scroll_ += delta; }
  // Scrolls so that `row` (an active child) starts at the top of the view, as far as the content
  // allows at the next layout; a row that is not a child leaves the scroll as it is.
  void ScrollToRow(const GameObject& row);

  // Whether `row` (a child) meets the list's rectangle as the last Layout placed it; the engine's
  // walks skip the rest.
  bool ShowsRow(const GameObject& row) const;

  // Places the children; called by the engine before input and drawing.
  void Layout() override;
  void Draw(const DrawContext& context) override;

 private:
  float contentHeight_ = 0.0f;
  float viewHeight_ = 0.0f;
  float scroll_ = 0.0f;
  bool placed_ = false;  // a Layout has run: rows have places to judge
};

}  // namespace brisk::engine
