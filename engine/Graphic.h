#pragma once
// A component that draws inside its object's rectangle. The engine draws the tree in order
// (parents first, then children in order, so later siblings lie on top) and gives pointer input to
// the topmost raycast target under the pointer.

#include "engine/Component.h"
#include "engine/Geometry.h"
#include "engine/RectTransform.h"

namespace brisk::engine {

class Renderer;

// Where and how a graphic is drawn this frame.
struct DrawContext {
  Renderer& renderer;
  RectF rect;                // the object's rectangle on the canvas
  WorldTransform transform;  // its transform (scale applies to text sizes)
  float alpha = 1.0f;        // product of the fade groups above, 0..1
  float rotation = 0.0f;     // the object's own rotation, degrees clockwise
  float textScale = 1.0f;    // the player's text size (Application::SetTextScale), 1 = as built
};

class Graphic : public Component {
 public:
  // Whether the pointer can land on this graphic (and so on the control that owns it).
  bool raycastTarget = true;

  // Places children that this graphic arranges; called before input and before drawing. The
  // default arranges nothing: the first call tells the engine so, and it stops visiting (an
  // override therefore never calls it).
  virtual void Layout() {
    noLayout_ = true;
    SyncFrameWork();
  }
  // Draws the graphic. Called by the engine during rendering only.
  virtual void Draw(const DrawContext& context) = 0;
};

}  // namespace brisk::engine
