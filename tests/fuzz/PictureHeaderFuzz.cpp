// The picture header reader. Properties: it reads nothing outside the bytes (ASan); a header it
// finds has a size of at least 1x1 and the format its signature names; what follows the header
// never changes it; and the bound check agrees with the bounds.

#include <string>

#include "fuzz/Property.h"
#include "protocol/PictureHeader.h"

namespace {

using namespace brisk;
using fuzz::Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto header = protocol::ReadPictureHeader(bytes);
  if (!header) return 0;
  Check(header->width >= 1 && header->height >= 1, "a header has a size");
  Check((header->format == protocol::PictureFormat::kPng) == bytes.starts_with("\x89PNG"),
        "the format is the signature's");
  const auto longer = protocol::ReadPictureHeader(std::string(bytes) + std::string(64, '\xFF'));
  Check(longer && longer->format == header->format && longer->width == header->width &&
            longer->height == header->height,
        "bytes after the header do not change it");
  const bool within = header->width <= protocol::kMaxPictureSide && header->height <= protocol::kMaxPictureSide &&
                      std::uint64_t{header->width} * header->height <= protocol::kMaxPicturePixels;
  Check(protocol::PictureSizeProblem(header->width, header->height).empty() == within,
        "the size check agrees with the bounds");
  return 0;
}
