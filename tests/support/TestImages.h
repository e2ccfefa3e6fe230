#pragma once
// Small pictures made on the spot, so that tests carry no binary files.

#include <cstdint>
#include <vector>

namespace brisk::test {

// A 2x2 PNG: red, green on the top row; blue, half-transparent white on the bottom row.
std::vector<std::uint8_t> TwoByTwoPng();
// The RGBA bytes TwoByTwoPng decodes to, rows top to bottom.
std::vector<std::uint8_t> TwoByTwoRgba();
// A JPEG of `width` x `height` pixels of one colour (keep the area small: it is made from a surface).
std::vector<std::uint8_t> JpegOfSize(int width, int height);

}  // namespace brisk::test
