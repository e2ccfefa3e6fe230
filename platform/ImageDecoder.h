#pragma once
// Decoding pictures (PNG, JPEG and the other formats SDL_image reads) into RGBA images.
// Safe to call from any thread; needs no SDL video set-up.

#include <cstdint>
#include <filesystem>
#include <span>

#include "platform/Image.h"

namespace brisk::platform {

// Decodes an encoded picture; nullptr when the bytes are not a picture.
ImagePtr DecodeImage(std::span<const std::uint8_t> bytes);
// Whether `bytes` start as a picture of a format the decoder reads (PNG, JPEG, GIF, BMP, WebP):
// a check of a few bytes, for a body that is kept without being decoded.
bool HasPictureSignature(std::span<const std::uint8_t> bytes);
// Reads and decodes a picture file; nullptr when it is missing or not a picture.
ImagePtr LoadImageFile(const std::filesystem::path& path);
// Frees the per-thread state decoding leaves behind; call at the end of a thread of your own that
// decoded pictures (the main thread needs no call).
void ReleaseDecoderThreadState();

}  // namespace brisk::platform
