#pragma once
// The pictures both programs pass around (competition pictures, banners, still creatives) are PNG
// or JPEG files. Their size is read from the header alone (PNG's IHDR, JPEG's frame header) so that
// a picture too large to hold is refused before anything decodes it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace brisk::protocol {

enum class PictureFormat { kPng, kJpeg };

struct PictureHeader {
  PictureFormat format = PictureFormat::kPng;
  std::uint32_t width = 0;   // pixels, at least 1
  std::uint32_t height = 0;  // pixels, at least 1
};

// The largest picture either program decodes: 8192 pixels a side and 16 megapixels (4096 × 4096).
inline constexpr std::uint32_t kMaxPictureSide = 8192;
inline constexpr std::uint64_t kMaxPicturePixels = 4096ull * 4096ull;

// The format and size the bytes' header declares; nullopt for bytes that are not a PNG or JPEG
// header (another format, a header cut short, a size of 0). Reads nothing past the header.
std::optional<PictureHeader> ReadPictureHeader(std::string_view bytes);
std::optional<PictureHeader> ReadPictureHeader(std::span<const std::uint8_t> bytes);

// Why a picture of `width` × `height` pixels is too large ("30000x30000 pixels, more than 16
// megapixels"), or empty text when it is within the bounds.
std::string PictureSizeProblem(std::uint64_t width, std::uint64_t height);

// "PNG" or "JPEG".
std::string_view PictureFormatName(PictureFormat format);

}  // namespace brisk::protocol
