#include "protocol/PictureHeader.h"

namespace brisk::protocol {
namespace {

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);

std::uint32_t Big16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 8 |
         static_cast<unsigned char>(bytes[at + 1]);
}

std::uint32_t Big32(std::string_view bytes, std::size_t at) { return Big16(bytes, at) << 16 | Big16(bytes, at + 2); }

std::optional<PictureHeader> Sized(PictureFormat format, std::uint32_t width, std::uint32_t height) {
  if (width == 0 || height == 0) return std::nullopt;
  return PictureHeader{format, width, height};
}

// The first chunk of a PNG file is IHDR, which begins with the width and the height.
std::optional<PictureHeader> ReadPng(std::string_view bytes) {
  constexpr std::size_t kIhdrLength = 13;
  if (bytes.size() < kPngSignature.size() + 8 + 8) return std::nullopt;
  if (Big32(bytes, 8) != kIhdrLength || bytes.substr(12, 4) != "IHDR") return std::nullopt;
  const std::uint32_t width = Big32(bytes, 16);
  const std::uint32_t height = Big32(bytes, 20);
  // PNG's own bound: a size does not reach 2^31.
  if (width > 0x7fffffffu || height > 0x7fffffffu) return std::nullopt;
  return Sized(PictureFormat::kPng, width, height);
}

// A start-of-frame marker of any coding process: C0-CF but for DHT (C4), JPG (C8) and DAC (CC).
bool IsStartOfFrame(unsigned char marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks the segments after SOI up to the first frame header, which holds the height and the width.
std::optional<PictureHeader> ReadJpeg(std::string_view bytes) {
  std::size_t at = 2;
  for (;;) {
    if (at >= bytes.size() || static_cast<unsigned char>(bytes[at]) != 0xFF) return std::nullopt;
    while (at < bytes.size() && static_cast<unsigned char>(bytes[at]) == 0xFF) ++at;  // fill bytes
    if (at >= bytes.size()) return std::nullopt;
    const auto marker = static_cast<unsigned char>(bytes[at++]);
    // Markers that stand alone: restart markers and TEM. Anything else past SOI carries a length.
    if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) continue;
    // A second SOI, the end of the image or the scan itself before any frame header: no size.
    if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA || marker == 0x00) return std::nullopt;
    if (bytes.size() - at < 2) return std::nullopt;
    const std::uint32_t length = Big16(bytes, at);
    if (length < 2 || bytes.size() - at < length) return std::nullopt;
    if (IsStartOfFrame(marker)) {
      // Length, sample precision, then the number of lines and of samples per line.
      if (length < 8) return std::nullopt;
      return Sized(PictureFormat::kJpeg, Big16(bytes, at + 5), Big16(bytes, at + 3));
    }
    at += length;
  }
}

}  // namespace

std::optional<PictureHeader> ReadPictureHeader(std::string_view bytes) {
  if (bytes.starts_with(kPngSignature)) return ReadPng(bytes);
  if (bytes.starts_with("\xFF\xD8")) return ReadJpeg(bytes);
  return std::nullopt;
}

std::optional<PictureHeader> ReadPictureHeader(std::span<const std::uint8_t> bytes) {
  return ReadPictureHeader(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string PictureSizeProblem(std::uint64_t width, std::uint64_t height) {
  const std::string size = std::to_string(width) + "x" + std::to_string(height) + " pixels";
  if (width > kMaxPictureSide || height > kMaxPictureSide) {
    return size + ", more than " + std::to_string(kMaxPictureSide) + " pixels a side";
  }
  if (width * height > kMaxPicturePixels) return size + ", more than 16 megapixels";
  return {};
}

std::string_view PictureFormatName(PictureFormat format) { return format == PictureFormat::kPng ? "PNG" : "JPEG"; }

}  // namespace brisk::protocol
