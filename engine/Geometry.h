#pragma once
// Small value types shared by layout, input and drawing. Canvas units, y grows downward.

#include <algorithm>
#include <cstdint>

namespace brisk::engine {

// Width and height of the reference canvas every screen is laid out in (a portrait phone).
inline constexpr float kCanvasWidth = 1125.0f;
inline constexpr float kCanvasHeight = 2436.0f;

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vec2 operator*(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
  friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend constexpr bool operator==(Vec2 a, Vec2 b) = default;
};

struct RectF {
  float x = 0.0f;  // left edge
  float y = 0.0f;  // top edge
  float w = 0.0f;
  float h = 0.0f;

  constexpr float Right() const { return x + w; }
  constexpr float Bottom() const { return y + h; }
  constexpr Vec2 Centre() const { return {x + w * 0.5f, y + h * 0.5f}; }
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  constexpr bool Empty() const { return w <= 0.0f || h <= 0.0f; }
  // The overlap of two rectangles; empty (w or h of 0) when they do not meet.
  constexpr RectF Intersect(const RectF& o) const {
    const float left = std::max(x, o.x);
    const float top = std::max(y, o.y);
    const float right = std::min(Right(), o.Right());
    const float bottom = std::min(Bottom(), o.Bottom());
    return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
  }
  friend constexpr bool operator==(const RectF& a, const RectF& b) = default;
};

// An 8-bit RGBA colour; a = 255 is opaque.
struct Colour {
  std::uint8_t r = 255;
  std::uint8_t g = 255;
  std::uint8_t b = 255;
  std::uint8_t a = 255;

  // The same colour with its alpha multiplied by `factor` (0..1).
  constexpr Colour Faded(float factor) const {
    const float f = std::clamp(factor, 0.0f, 1.0f);
    return {r, g, b, static_cast<std::uint8_t>(static_cast<float>(a) * f + 0.5f)};
  }
  friend constexpr bool operator==(const Colour& x, const Colour& y) = default;
};

namespace colours {
inline constexpr Colour kWhite{255, 255, 255, 255};
inline constexpr Colour kBlack{0, 0, 0, 255};
inline constexpr Colour kClear{0, 0, 0, 0};
inline constexpr Colour kGrey{128, 128, 128, 255};
}  // namespace colours

}  // namespace brisk::engine
