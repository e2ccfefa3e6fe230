#pragma once
// A loading wheel drawn as a ring of dots that fade around the circle; it turns with its object's
// rotation (LoadingIconScript does the turning). Takes no pointer input.

#include "engine/Geometry.h"
#include "engine/Graphic.h"

namespace brisk::app {

class Spinner : public engine::Graphic {
 public:
  explicit Spinner(engine::Colour dotColour);

  engine::Colour colour;
  int dots = 10;               // dots around the ring
  float dotFraction = 0.16f;   // a dot's diameter as a share of the ring's diameter

  void Draw(const engine::DrawContext& context) override;
};

}  // namespace brisk::app
