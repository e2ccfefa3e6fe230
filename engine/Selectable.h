#pragma once
// A control that takes pointer input: button, toggle, text input, scrollbar.

#include "engine/Geometry.h"
#include "engine/Graphic.h"

namespace brisk::engine {

class Selectable : public Graphic {
 public:
  // The control's own switch; a control that is not interactable still takes (and swallows) the
  // pointer, as a greyed-out button does.
  bool interactable = true;

  // Interactable, active, and no fade group above it switched to non-interactable.
  bool IsInteractable() const;
  // True while the pointer is held down on this control.
  bool IsPressed() const;

  // Pointer hooks, called by Input on the control under the pointer (only when interactable).
  virtual void OnPointerDown(Vec2 /*position*/) {}
  virtual void OnPointerDrag(Vec2 /*position*/) {}
  virtual void OnPointerUp(Vec2 /*position*/) {}
  // A press and release on the control without a drag in between.
  virtual void OnClick() {}
  // True when dragging over this control moves the control itself (a scrollbar) instead of
  // cancelling the press and scrolling the list it is in.
  virtual bool TakesDrag() const { return false; }
};

}  // namespace brisk::engine
