#pragma once
// Pictures larger than anything should decode, made on the spot without an image library: a real
// PNG of a given size (cheap to hold: the pixels are all one colour), or a PNG or JPEG header that
// only claims the size.

#include <cstdint>
#include <vector>

namespace brisk::test {

// A whole PNG of `width` x `height` black pixels (1-bit grey), compressed: 30000 x 30000 is about
// 110 KB.
std::vector<std::uint8_t> PngOfSize(std::uint32_t width, std::uint32_t height);
// A PNG signature and an IHDR claiming `width` x `height`, and nothing more.
std::vector<std::uint8_t> PngClaimingSize(std::uint32_t width, std::uint32_t height);
// The segments of a JPEG up to its frame header, which claims `width` x `height`, and its end.
std::vector<std::uint8_t> JpegClaimingSize(std::uint16_t width, std::uint16_t height);
// `jpeg` with its baseline frame header rewritten to claim `width` x `height`.
std::vector<std::uint8_t> WithClaimedJpegSize(std::vector<std::uint8_t> jpeg, std::uint16_t width,
                                              std::uint16_t height);

}  // namespace brisk::test
