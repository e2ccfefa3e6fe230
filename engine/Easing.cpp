/*
 * Maps clamped progress onto quadratic curves that run from 0 to 1, so out-of-range input lands on
 * an end point.
 */
#include "engine/Easing.h"

#include <algorithm>

namespace brisk::engine {

float Eased(Easing easing, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (easing) {
    case Easing::kLinear: return t;
    case Easing::kEaseOut: return 1.0f - (1.0f - t) * (1.0f - t);
    case Easing::kEaseIn: return t * t;
    // Two parabolas meet at 0.5: 0.25 gives 0.125 and 0.75 gives 0.875.
    case Easing::kEaseInOut: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
  }
  return t;
}

}  // namespace brisk::engine
