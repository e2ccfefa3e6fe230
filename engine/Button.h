#pragma once
// A push button: a rounded background in state colours, usually with a child Label as caption.

#include <functional>

#include "engine/Geometry.h"
#include "engine/Selectable.h"

namespace brisk::engine {

class Label;

class Button : public Selectable {
 public:
  // Runs when the button is clicked while interactable.
  std::function<void()> onClick;

  Colour normalColour{72, 76, 88, 255};
  Colour pressedColour{52, 55, 64, 255};
  Colour disabledColour{72, 76, 88, 110};
  float cornerRadius = 24.0f;

  // The caption: the first Label on this object's children, or null. Non-owning.
  Label* Caption() const;
  // Runs onClick as a click would, if interactable; for code, not for tests (use Input::Press).
  void Click();

  void OnClick() override { Click(); }
  void Draw(const DrawContext& context) override;
};

}  // namespace brisk::engine
