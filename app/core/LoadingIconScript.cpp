#include "app/core/LoadingIconScript.h"

#include <cmath>

#include "engine/Application.h"
#include "engine/RectTransform.h"

namespace brisk::app {

void LoadingIconScript::Update() {
  float& rotation = Rect().rotation;
  // Kept within one turn so that a long wait does not lose float precision.
  rotation = std::fmod(rotation + speed * App().GetTime().DeltaTime(), 360.0f);
}

}  // namespace brisk::app
