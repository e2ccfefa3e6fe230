#pragma once
// Controls a whole subtree: its opacity and whether it takes input.

#include "engine/Component.h"

namespace brisk::engine {

class FadeGroup : public Component {
 public:
  explicit FadeGroup(float startAlpha = 1.0f) : alpha(startAlpha) {}

  // Opacity multiplied into everything below (0 = invisible, 1 = as drawn).
  float alpha = 1.0f;
  // False makes every control below non-interactable.
  bool interactable = true;
  // False lets the pointer through: nothing in the subtree takes input, so what lies under it does.
  bool blocksRaycasts = true;
};

}  // namespace brisk::engine
