/*
 * Draws small RGBA pictures by painting shapes one over another on a transparent canvas. A shape
 * is a function from a point to its distance inside the edge, so shapes combine with plain minimum
 * and maximum. Each Make function opens a Canvas, paints from back to front and takes the image
 * out with Done. Sizes are fractions of the picture's size, so the designs scale.
 */
#include "app/wallet/CoinDropPictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

#include "app/core/Theme.h"

namespace brisk::app::wallet {
namespace {

using engine::Colour;

// How far inside a shape a point is, in pixels (negative outside); shapes are drawn by coverage of
// that distance, which gives smooth edges at any size.
using Shape = std::function<float(float x, float y)>;

class Canvas {
 public:
  Canvas(int width, int height) : image_(std::make_shared<platform::Image>()) {
    image_->width = width;
    image_->height = height;
    image_->rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
  }

  // Paints `colour` over every pixel `inside` covers, blending the edge pixels.
  void Paint(const Shape& inside, Colour colour) {
    for (int y = 0; y < image_->height; ++y) {
      for (int x = 0; x < image_->width; ++x) {
        // Samples the pixel's centre. A distance of 0 means the edge runs through it and gives
        // half coverage; 0.5 or more inside is full, 0.5 or more outside is none.
        const float coverage = std::clamp(inside(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) + 0.5f, 0.0f, 1.0f);
        if (coverage > 0.0f) Blend(x, y, colour, coverage * static_cast<float>(colour.a) / 255.0f);
      }
    }
  }

  // Gives the image away, so the canvas must not be painted on afterwards.
  platform::ImagePtr Done() { return std::move(image_); }

 private:
  // Lays a colour over a pixel whose stored colour is not multiplied by its alpha, hence the
  // division by `out`, which must be above zero. Half coverage on an empty pixel gives `out` 0.5
  // and the full colour with alpha 128, so edges do not darken.
  void Blend(int x, int y, Colour colour, float alpha) {
    std::uint8_t* pixel = &image_->rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image_->width) +
                                         static_cast<std::size_t>(x)) * 4];
    const float under = static_cast<float>(pixel[3]) / 255.0f;
    const float out = alpha + under * (1.0f - alpha);
    const auto mix = [&](std::uint8_t top, std::uint8_t bottom) {
      const float value = (static_cast<float>(top) * alpha + static_cast<float>(bottom) * under * (1.0f - alpha)) / out;
      return static_cast<std::uint8_t>(std::lround(value));
    };
    pixel[0] = mix(colour.r, pixel[0]);
    pixel[1] = mix(colour.g, pixel[1]);
    pixel[2] = mix(colour.b, pixel[2]);
    pixel[3] = static_cast<std::uint8_t>(std::lround(out * 255.0f));
  }

  std::shared_ptr<platform::Image> image_;
};

Shape Disc(float cx, float cy, float radius) {
  return [=](float x, float y) { return radius - std::hypot(x - cx, y - cy); };
}

// Measures from a core box shrunk by `radius` on each side, which makes the corners round. For a
// box of 100 by 40 with radius 10, the centre gives 10 - 0 + 10 = 20, the distance to the nearest
// long side. The radius must not exceed half the shorter side, or the core turns negative.
Shape RoundedBox(float left, float top, float right, float bottom, float radius) {
  return [=](float x, float y) {
    const float cx = (left + right) * 0.5f, cy = (top + bottom) * 0.5f;
    const float hx = (right - left) * 0.5f - radius, hy = (bottom - top) * 0.5f - radius;
    const float dx = std::max(std::abs(x - cx) - hx, 0.0f), dy = std::max(std::abs(y - cy) - hy, 0.0f);
    const float outside = std::hypot(dx, dy);
    const float inner = std::min(std::max(std::abs(x - cx) - hx, std::abs(y - cy) - hy), 0.0f);
    return radius - outside - inner;
  };
}

// A point counts as inside only if it is in `shape` and outside `hole`; negating the hole's
// distance swaps its two sides.
Shape Without(Shape shape, Shape hole) {
  return [=](float x, float y) { return std::min(shape(x, y), -hole(x, y)); };
}

// A five-pointed star: the distance to its edge, measured along the radius (close enough for
// edges a pixel wide).
Shape Star(float cx, float cy, float outer, float inner) {
  return [=](float x, float y) {
    const float dx = x - cx, dy = y - cy;
    const float sector = 2.0f * std::numbers::pi_v<float> / 5.0f;
    // The quarter turn puts angle 0 straight up, because y grows downwards, so one point of the
    // star faces up.
    float angle = std::atan2(dy, dx) + std::numbers::pi_v<float> / 2.0f;
    // Adding two full turns keeps the value positive, as fmod would keep a minus sign. Two turns
    // are ten whole sectors, so the remainder is unchanged.
    angle = std::fmod(angle + 4.0f * std::numbers::pi_v<float>, sector);
    const float t = std::abs(angle / sector * 2.0f - 1.0f);  // 1 at a point, 0 between two
    // Squaring `t` bends the sides inwards. With radii 56 and 24, a direction halfway between a
    // tip and a notch has t 0.5 and an edge at 24 + 32 * 0.25 = 32.
    const float edge = inner + (outer - inner) * t * t;
    return edge - std::hypot(dx, dy);
  };
}

constexpr Colour kShine{255, 236, 170, 255};
constexpr Colour kConfettiWhite{255, 255, 255, 255};
constexpr Colour kConfettiShade{222, 226, 236, 255};

}  // namespace

platform::ImagePtr MakeCoinPicture(int size) {
  Canvas canvas(size, size);
  const float c = static_cast<float>(size) * 0.5f;
  // The radius stops 1 pixel short of the border to leave room for the blended edge. At size 256
  // it is 127, and the lighter disc of 102.4 leaves a rim about 25 wide.
  canvas.Paint(Disc(c, c, c - 1.0f), theme::kGoldDeep);
  canvas.Paint(Disc(c, c, c * 0.80f), theme::kGold);
  canvas.Paint(Disc(c - c * 0.28f, c - c * 0.30f, c * 0.16f), kShine);
  canvas.Paint(RoundedBox(c - c * 0.11f, c - c * 0.42f, c + c * 0.11f, c + c * 0.42f, c * 0.08f), theme::kGoldDeep);
  return canvas.Done();
}

platform::ImagePtr MakeTicketPicture(int width, int height) {
  Canvas canvas(width, height);
  const auto w = static_cast<float>(width), h = static_cast<float>(height);
  const Shape body = RoundedBox(1.0f, 1.0f, w - 1.0f, h - 1.0f, h * 0.10f);
  const Shape notches = [=](float x, float y) {
    // The maximum joins both discs into one hole. They are centred on the left and right borders,
    // so only half of each cuts into the ticket.
    return std::max(Disc(0.0f, h * 0.5f, h * 0.16f)(x, y), Disc(w, h * 0.5f, h * 0.16f)(x, y));
  };
  canvas.Paint(Without(body, notches), theme::kGold);
  canvas.Paint(RoundedBox(w * 0.66f, h * 0.14f, w * 0.70f, h * 0.86f, 2.0f), theme::kGoldDeep);
  canvas.Paint(Star(w * 0.36f, h * 0.5f, h * 0.28f, h * 0.12f), kShine);
  return canvas.Done();
}

platform::ImagePtr MakeCoinConfetti(int size) {
  Canvas canvas(size, size);
  const float c = static_cast<float>(size) * 0.5f;
  canvas.Paint(Disc(c, c, c - 1.0f), kConfettiShade);
  canvas.Paint(Disc(c, c, c * 0.72f), kConfettiWhite);
  return canvas.Done();
}

platform::ImagePtr MakeStarConfetti(int size) {
  Canvas canvas(size, size);
  const float c = static_cast<float>(size) * 0.5f;
  // The centre is a little low because a star reaches further up than down. At size 56 it spans
  // about 2.4 to 51 vertically.
  canvas.Paint(Star(c, c * 1.05f, c - 1.0f, c * 0.45f), kConfettiWhite);
  return canvas.Done();
}

}  // namespace brisk::app::wallet
