#pragma once
// A decoded picture in memory, shared between the platform that decodes it and the engine that draws it.

#include <cstdint>
#include <memory>
#include <vector>

namespace brisk::platform {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom, R G B A order
};

using ImagePtr = std::shared_ptr<const Image>;

}  // namespace brisk::platform
