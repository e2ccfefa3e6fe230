/*
 * Turns a grid of palette indices into the bytes of a PNG file. Encode passes the header, the
 * palette and the pixel rows in turn through PutChunk, which frames each with its length, type and
 * checksum. The rows first go through ZlibStored, which wraps them as a valid zlib stream without
 * compressing them. The chunk order is fixed by the format: the palette must stand before the
 * pixels, and IEND comes last.
 */
#include "server/admin/PngImage.h"

#include <algorithm>

namespace brisk::server {
namespace {

std::uint32_t Crc32(const std::string& bytes, std::size_t from) {
  // Built once, on the first call; later calls only look bytes up in it.
  static const auto kTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[n] = c;
    }
    return table;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = from; i < bytes.size(); ++i) {
    crc = kTable[(crc ^ static_cast<std::uint8_t>(bytes[i])) & 0xFF] ^ (crc >> 8);
  }
  return crc ^ 0xFFFFFFFFu;
}

void PutBigEndian(std::string& out, std::uint32_t value) {
  // Most significant byte first: 258 is appended as 00 00 01 02.
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void PutChunk(std::string& out, const char* type, const std::string& data) {
  PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
  // Taken after the length is written, because the checksum covers the type and the data but not
  // the length.
  const std::size_t typeAt = out.size();
  out.append(type, 4);
  out += data;
  PutBigEndian(out, Crc32(out, typeAt));
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::string ZlibStored(const std::string& raw) {
  std::string out = "\x78\x01";
  std::size_t at = 0;
  do {
    // A stored block's length field has 16 bits, so 70000 bytes become blocks of 65535 and 4465,
    // only the second marked last. Empty input still yields one final block of size 0, which is
    // why the loop tests at its end.
    const std::size_t size = std::min<std::size_t>(65535, raw.size() - at);
    const bool last = at + size == raw.size();
    out += static_cast<char>(last ? 1 : 0);
    // The length goes low byte first, followed by its complement, which decoders compare with it.
    out += static_cast<char>(size & 0xFF);
    out += static_cast<char>(size >> 8);
    out += static_cast<char>(~size & 0xFF);
    out += static_cast<char>((~size >> 8) & 0xFF);
    out.append(raw, at, size);
    at += size;
  } while (at < raw.size());
  // The Adler-32 sum of the uncompressed bytes. The single byte 97 gives a = 98 and b = 98,
  // written as 00 62 00 62.
  std::uint32_t a = 1, b = 0;
  for (const char c : raw) {
    a = (a + static_cast<std::uint8_t>(c)) % 65521;
    b = (b + a) % 65521;
  }
  PutBigEndian(out, (b << 16) | a);
  return out;
}

}  // namespace

PngImage::PngImage(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height), 0) {}

void PngImage::Set(int x, int y, std::uint8_t index) {
  // Without the check on x, a column equal to the width would land on the next row's first pixel.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y * width_ + x)] = index;
}

void PngImage::FillRect(int x, int y, int w, int h, std::uint8_t index) {
  // Clipped before looping: x = -2 with w = 5 paints columns 0 to 2.
  for (int row = std::max(0, y); row < std::min(height_, y + h); ++row) {
    for (int col = std::max(0, x); col < std::min(width_, x + w); ++col) Set(col, row, index);
  }
}

std::string PngImage::Encode() const {
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  PutBigEndian(header, static_cast<std::uint32_t>(width_));
  PutBigEndian(header, static_cast<std::uint32_t>(height_));
  header += '\x08';  // bit depth
  header += '\x03';  // indexed colour
  // Compression, filter and interlace method, all zero.
  header += std::string(3, '\0');
  PutChunk(png, "IHDR", header);
  std::string palette;
  // All 256 entries are written, 768 bytes, so no pixel index can point past the palette.
  for (const auto& colour : palette_) {
    palette += static_cast<char>(colour.r);
    palette += static_cast<char>(colour.g);
    palette += static_cast<char>(colour.b);
  }
  PutChunk(png, "PLTE", palette);
  std::string raw;
  // One filter byte precedes each row: a 3 by 2 picture takes 8 bytes.
  raw.reserve(static_cast<std::size_t>((width_ + 1) * height_));
  for (int y = 0; y < height_; ++y) {
    raw += '\0';  // filter: none
    raw.append(reinterpret_cast<const char*>(&pixels_[static_cast<std::size_t>(y * width_)]),
               static_cast<std::size_t>(width_));
  }
  PutChunk(png, "IDAT", ZlibStored(raw));
  PutChunk(png, "IEND", {});
  return png;
}

}  // namespace brisk::server
