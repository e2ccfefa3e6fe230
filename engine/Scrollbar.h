#pragma once
// A track with a handle whose position is a value from 0 to 1; pressing or dragging moves it.

#include <functional>

#include "engine/Geometry.h"
#include "engine/Selectable.h"

namespace brisk::engine {

class Scrollbar : public Selectable {
 public:
  // 0 is the left (or top) end, 1 the right (or bottom) end.
  float Value() const { return value_; }
  // Sets the value, clamped to 0..1; onValueChanged runs when it changes and `notify` is true.
  void SetValue(float value, bool notify = true);
  std::function<void(float value)> onValueChanged;

  float handleSize = 0.2f;  // the handle's share of the track, 0..1
  bool vertical = false;
  Colour trackColour{60, 60, 70, 255};
  Colour handleColour{200, 200, 210, 255};

  // The handle's rectangle inside `track`.
  RectF HandleRect(const RectF& track) const;
  void OnPointerDown(Vec2 position) override;
  void OnPointerDrag(Vec2 position) override;
  bool TakesDrag() const override { return true; }
  void Draw(const DrawContext& context) override;

 private:
  void MoveTo(Vec2 position);
  float value_ = 0.0f;
};

}  // namespace brisk::engine
