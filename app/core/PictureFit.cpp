/*
 * Works out the largest centred rectangle of a given shape inside a picture and copies its rows
 * into a new image.
 */
#include "app/core/PictureFit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace brisk::app {

platform::ImagePtr CropToAspect(const platform::ImagePtr& image, float aspect) {
  if (image == nullptr || image->width <= 0 || image->height <= 0 || aspect <= 0.0f) return image;
  int width = image->width;
  // Full width is tried first, then full height if that is too tall: 400x300 at aspect 1 wants
  // height 400, so it becomes 300x300.
  int height = static_cast<int>(std::lround(static_cast<float>(width) / aspect));
  if (height > image->height) {
    height = image->height;
    width = static_cast<int>(std::lround(static_cast<float>(height) * aspect));
  }
  // Rounding can reach 0 for extreme shapes: 100x100 at aspect 1000 gives height 0, raised to 1
  // here.
  width = std::clamp(width, 1, image->width);
  height = std::clamp(height, 1, image->height);
  if (width == image->width && height == image->height) return image;

  auto cropped = std::make_shared<platform::Image>();
  cropped->width = width;
  cropped->height = height;
  cropped->rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  const int left = (image->width - width) / 2;
  const int top = (image->height - height) / 2;
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    // Rows are packed at 4 bytes a pixel; in the 400x300 example left is 50, so row 0 starts at
    // byte 200.
    const std::size_t from = (static_cast<std::size_t>(top + y) * static_cast<std::size_t>(image->width) +
                              static_cast<std::size_t>(left)) * 4;
    std::memcpy(cropped->rgba.data() + static_cast<std::size_t>(y) * rowBytes, image->rgba.data() + from, rowBytes);
  }
  return cropped;
}

}  // namespace brisk::app
