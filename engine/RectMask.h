#pragma once
// Clips the drawing and the pointer input of its object's subtree to the object's rectangle.

#include "engine/Component.h"

namespace brisk::engine {

class RectMask : public Component {};

}  // namespace brisk::engine
