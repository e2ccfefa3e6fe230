#pragma once
// A filled, optionally rounded and outlined rectangle: a background, a card, an overlay. Show or
// hide it with its object's SetActive. It takes the pointer by default, so it blocks what lies
// under it.

#include "engine/Geometry.h"
#include "engine/Graphic.h"

namespace brisk::engine {

class Panel : public Graphic {
 public:
  explicit Panel(Colour fill = colours::kGrey, float radius = 0.0f) : colour(fill), cornerRadius(radius) {}

  Colour colour;
  float cornerRadius = 0.0f;           // canvas units
  Colour outlineColour = colours::kClear;
  float outlineWidth = 0.0f;           // canvas units; 0 draws no outline

  void Draw(const DrawContext& context) override;
};

}  // namespace brisk::engine
