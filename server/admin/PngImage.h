#pragma once
// A small indexed-colour picture written as PNG (8-bit palette, stored deflate blocks): enough for
// the demo catalogue's generated pictures without an image library.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace brisk::server {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
};

class PngImage {
 public:
  // A `width` × `height` picture, every pixel palette index 0.
  PngImage(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetPaletteColour(std::uint8_t index, Rgb colour) { palette_[index] = colour; }
  // Pixels outside the picture are ignored.
  void Set(int x, int y, std::uint8_t index);
  std::uint8_t At(int x, int y) const { return pixels_[static_cast<std::size_t>(y * width_ + x)]; }
  void FillRect(int x, int y, int w, int h, std::uint8_t index);

  // The PNG file's bytes.
  std::string Encode() const;

 private:
  int width_;
  int height_;
  std::array<Rgb, 256> palette_{};
  std::vector<std::uint8_t> pixels_;
};

}  // namespace brisk::server
