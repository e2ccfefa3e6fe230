#pragma once
// Decoding pictures (PNG and JPEG, the formats the server serves) into RGBA images, within bounds:
// the size is read from the header first, and a picture over protocol/PictureHeader.h's bounds is
// refused before anything is allocated for it. Safe to call from any thread; needs no SDL video
// set-up.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "platform/Image.h"

namespace brisk::platform {

// A decoded picture, or why there is none.
struct DecodedImage {
  ImagePtr image;         // null when the bytes were refused or did not decode
  std::string errorText;  // why, when `image` is null
  // The bytes will never decode here, whatever is retried: another format, or a picture too
  // large. A cached copy of them is worth nothing.
  bool refused = false;
  explicit operator bool() const { return image != nullptr; }
};

// Decodes an encoded picture.
DecodedImage DecodeImage(std::span<const std::uint8_t> bytes);
// Why `bytes` would be refused by DecodeImage without decoding them (a look at the header alone,
// for a body that is kept without being decoded), or empty text when they begin as a PNG or JPEG
// within the bounds.
std::string PictureProblem(std::span<const std::uint8_t> bytes);
// Reads and decodes a picture file.
DecodedImage LoadImageFile(const std::filesystem::path& path);
// Frees the per-thread state decoding leaves behind; call at the end of a thread of your own that
// decoded pictures (the main thread needs no call).
void ReleaseDecoderThreadState();

}  // namespace brisk::platform
