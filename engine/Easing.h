#pragma once
// How a tween's progress (0 to 1 of its time) maps to how far it has moved (0 to 1 of the way).

#include "engine/Geometry.h"

namespace brisk::engine {

enum class Easing { kLinear, kEaseOut, kEaseIn, kEaseInOut };

// `t` clamped to 0..1, eased.
float Eased(Easing easing, float t);

inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) { return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)}; }

}  // namespace brisk::engine
