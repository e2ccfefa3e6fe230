/*
 * Builds PNG and JPEG bytes by hand, with zlib for the PNG's checksums and pixel stream. A PNG is
 * its head followed by chunks, and the whole picture and the bare claim share that head. The JPEG
 * is put together with a zero size, which the same patching step that serves callers' own JPEGs
 * then fills in.
 */
#include "PictureBombs.h"

#include <zlib.h>

#include <array>
#include <string_view>

namespace brisk::test {
namespace {

// Most significant byte first, as PNG wants: 30000 (0x7530) becomes 00 00 75 30.
void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutChunk(std::vector<std::uint8_t>& out, std::string_view type, const std::vector<std::uint8_t>& data) {
  PutBig32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t typeAt = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  // The checksum covers the type and the data but not the length. The start is kept as an index
  // because the inserts may move the buffer.
  const auto crc = crc32(0, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
  PutBig32(out, static_cast<std::uint32_t>(crc));
}

std::vector<std::uint8_t> PngHead(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<std::uint8_t> ihdr;
  PutBig32(ihdr, width);
  PutBig32(ihdr, height);
  ihdr.insert(ihdr.end(), {1, 0, 0, 0, 0});  // 1-bit grey, deflate, no filter method, no interlace
  PutChunk(out, "IHDR", ihdr);
  return out;
}

// Every row of the picture, each a filter byte and the row's bits, deflated as one stream.
std::vector<std::uint8_t> DeflatedRows(std::uint32_t width, std::uint32_t height) {
  // One filter byte, then the bits rounded up to whole bytes: a width of 10 takes 1 + 2 = 3 bytes.
  // Zero means no filter and black pixels, so one row serves for all.
  const std::vector<std::uint8_t> row(1 + (width + 7) / 8, 0);
  z_stream stream{};
  deflateInit(&stream, Z_BEST_COMPRESSION);
  std::vector<std::uint8_t> out;
  std::array<std::uint8_t, 1 << 16> buffer{};
  // The extra turn, at y == height, feeds no input and asks zlib to finish, which writes out what
  // it still holds.
  for (std::uint32_t y = 0; y <= height; ++y) {
    const bool last = y == height;
    stream.next_in = last ? nullptr : const_cast<Bytef*>(row.data());
    stream.avail_in = last ? 0 : static_cast<uInt>(row.size());
    do {
      stream.next_out = buffer.data();
      stream.avail_out = static_cast<uInt>(buffer.size());
      deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
      out.insert(out.end(), buffer.data(), buffer.data() + (buffer.size() - stream.avail_out));
    } while (stream.avail_out == 0);
  }
  deflateEnd(&stream);
  return out;
}

}  // namespace

std::vector<std::uint8_t> PngOfSize(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> out = PngHead(width, height);
  PutChunk(out, "IDAT", DeflatedRows(width, height));
  PutChunk(out, "IEND", {});
  return out;
}

std::vector<std::uint8_t> PngClaimingSize(std::uint32_t width, std::uint32_t height) {
  return PngHead(width, height);
}

std::vector<std::uint8_t> JpegClaimingSize(std::uint16_t width, std::uint16_t height) {
  std::vector<std::uint8_t> jpeg{0xFF, 0xD8,                                                  // SOI
                                 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0,  // APP0
                                 0xFF, 0xDB, 0x00, 0x43, 0x00};                                // DQT
  // The table's 64 entries; with the two length bytes and the table's id they make up the declared
  // 0x43 = 67.
  jpeg.insert(jpeg.end(), 64, 1);
  const std::vector<std::uint8_t> frame{0xFF, 0xC0, 0x00, 0x11, 8, 0, 0, 0, 0, 3, 1, 0x22, 0, 2, 0x11, 0, 3, 0x11, 0};
  jpeg.insert(jpeg.end(), frame.begin(), frame.end());
  jpeg.insert(jpeg.end(), {0xFF, 0xD9});
  return WithClaimedJpegSize(std::move(jpeg), width, height);
}

std::vector<std::uint8_t> WithClaimedJpegSize(std::vector<std::uint8_t> jpeg, std::uint16_t width,
                                              std::uint16_t height) {
  // The baseline frame header: FF C0, its length, the precision, then the height and the width.
  for (std::size_t i = 2; i + 8 < jpeg.size(); ++i) {
    // Only the first FF C0 pair is patched; a JPEG without one comes back unchanged.
    if (jpeg[i] != 0xFF || jpeg[i + 1] != 0xC0) continue;
    // A height of 300 (0x012C) is stored as 01 2C.
    jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
    jpeg[i + 6] = static_cast<std::uint8_t>(height);
    jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
    jpeg[i + 8] = static_cast<std::uint8_t>(width);
    break;
  }
  return jpeg;
}

}  // namespace brisk::test
