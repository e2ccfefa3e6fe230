/*
 * Checks how a picture's format and size are read from its first bytes, and which sizes are
 * accepted. The helpers build PNG and JPEG headers byte by byte, so a case can claim a huge size,
 * cut a header short or leave out the pixels without a picture file.
 */
#include <gtest/gtest.h>

#include <string>

#include "protocol/PictureHeader.h"
#include "support/TableCase.h"

namespace brisk::protocol {
namespace {

// Most significant byte first, as PNG and JPEG store numbers; each cast keeps the low eight bits,
// so 640 becomes 00 00 02 80.
std::string Big32(std::uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
          static_cast<char>(value)};
}

std::string Big16(std::uint32_t value) { return {static_cast<char>(value >> 8), static_cast<char>(value)}; }

// The header's reader never looks at the CRC or past IHDR.
std::string PngHead(std::uint32_t width, std::uint32_t height) {
  // The width ends at byte 20 and the height at byte 24, which is where the cut cases below slice.
  // The five-byte string needs its length, or it would end at its first zero byte.
  return std::string("\x89PNG\r\n\x1a\n", 8) + Big32(13) + "IHDR" + Big32(width) + Big32(height) +
         std::string("\x08\x06\x00\x00\x00", 5) + "CRC!";
}

std::string Segment(unsigned char marker, const std::string& payload) {
  // A segment's length counts its own two bytes but not the marker, so "tables" is written with
  // length 8. A payload over 65533 bytes would wrap.
  return std::string{'\xFF', static_cast<char>(marker)} + Big16(static_cast<std::uint32_t>(payload.size() + 2)) +
         payload;
}

std::string Frame(unsigned char marker, std::uint32_t width, std::uint32_t height) {
  // JPEG puts the height before the width. The first six bytes of a frame end inside the height,
  // which the "cut short" case relies on.
  return Segment(marker, "\x08" + Big16(height) + Big16(width) + std::string("\x01\x01\x11\x00", 4));
}

constexpr char kSoi[] = "\xFF\xD8";

TEST(PictureHeader, ReadsTheSizeFromPngAndJpegHeaders) {
  const std::string app0 = Segment(0xE0, std::string("JFIF\0\1\1\0\0\1\0\1\0\0", 14));
  const std::string exif = Segment(0xE1, std::string(60000, 'x'));
  const struct {
    const char* label;
    std::string bytes;
    std::optional<PictureHeader> header;
  } cases[] = {
      {"png", PngHead(640, 480), PictureHeader{PictureFormat::kPng, 640, 480}},
      {"png claiming 30000x30000 with nothing after", PngHead(30000, 30000).substr(0, 24),
       PictureHeader{PictureFormat::kPng, 30000, 30000}},
      {"baseline jpeg after app0", kSoi + app0 + Frame(0xC0, 800, 600),
       PictureHeader{PictureFormat::kJpeg, 800, 600}},
      {"progressive jpeg after a large exif and fill bytes", kSoi + exif + "\xFF\xFF" + Frame(0xC2, 30000, 20),
       PictureHeader{PictureFormat::kJpeg, 30000, 20}},
      {"the frame header past a huffman table", kSoi + Segment(0xC4, "tables") + Frame(0xC1, 7, 9),
       PictureHeader{PictureFormat::kJpeg, 7, 9}},
      {"png of width 0", PngHead(0, 10), std::nullopt},
      {"png width of 2^31", PngHead(0x80000000u, 10), std::nullopt},
      {"png whose first chunk is not IHDR", std::string("\x89PNG\r\n\x1a\n", 8) + Big32(13) + "IDAT" +
                                                 Big32(1) + Big32(1), std::nullopt},
      {"png cut inside IHDR", PngHead(640, 480).substr(0, 20), std::nullopt},
      {"jpeg scan before any frame header", kSoi + app0 + Segment(0xDA, "scan"), std::nullopt},
      {"jpeg frame header cut short", kSoi + Frame(0xC0, 800, 600).substr(0, 6), std::nullopt},
      {"jpeg segment longer than the file", kSoi + std::string("\xFF\xE1\xFF\xFF", 4), std::nullopt},
      {"jpeg of height 0 (sized by a later marker)", kSoi + Frame(0xC0, 800, 0), std::nullopt},
      {"gif", "GIF89a\x01\x00\x01\x00", std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const auto& c : cases) {
    const test::TableCase row(c.label);
    const auto header = ReadPictureHeader(c.bytes);
    // Stops the test on a mismatch, so the expected header is not read below when there is none.
    ASSERT_EQ(header.has_value(), c.header.has_value());
    if (!header) continue;
    EXPECT_EQ(header->format, c.header->format);
    EXPECT_EQ(header->width, c.header->width);
    EXPECT_EQ(header->height, c.header->height);
  }
}

TEST(PictureHeader, BoundsAreEightThousandOneHundredNinetyTwoASideAndSixteenMegapixels) {
  const struct {
    std::uint64_t width, height;
    // An empty text means the size is accepted. The area limit is 4096 x 4096 = 16777216 pixels,
    // itself allowed, and 8192 x 2048 is the same area; 4097 x 4096 is one row of 4096 over.
    const char* problem;
  } cases[] = {
      {8192, 2048, ""},
      {4096, 4096, ""},
      {1, 8192, ""},
      {8193, 1, "8193x1 pixels, more than 8192 pixels a side"},
      {1, 30000, "1x30000 pixels, more than 8192 pixels a side"},
      {4097, 4096, "4097x4096 pixels, more than 16 megapixels"},
      {8192, 8192, "8192x8192 pixels, more than 16 megapixels"},
  };
  for (const auto& c : cases) {
    const test::TableCase row(c.width, c.height);
    EXPECT_EQ(PictureSizeProblem(c.width, c.height), c.problem);
  }
}

}  // namespace
}  // namespace brisk::protocol
