#pragma once
// An on/off box, usually with a child Label beside it; a click flips it.

#include <functional>

#include "engine/Geometry.h"
#include "engine/Selectable.h"

namespace brisk::engine {

class Toggle : public Selectable {
 public:
  explicit Toggle(bool on = false) : isOn_(on) {}

  bool IsOn() const { return isOn_; }
  // Sets the state; onValueChanged runs when it changes and `notify` is true.
  void SetIsOn(bool on, bool notify = true);
  // Runs with the new state after each change.
  std::function<void(bool isOn)> onValueChanged;

  Colour boxColour{235, 235, 240, 255};
  Colour checkColour{40, 40, 48, 255};
  float cornerRadius = 12.0f;

  float captionGap = 24.0f;  // canvas units between the box and the caption

  void OnClick() override { SetIsOn(!isOn_); }
  // Puts a child Label (the caption) to the right of the box.
  void Layout() override;
  void Draw(const DrawContext& context) override;

 private:
  bool isOn_;
};

}  // namespace brisk::engine
