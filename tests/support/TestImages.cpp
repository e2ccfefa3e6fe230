/*
 * Draws small pictures on SDL surfaces and has SDL_image encode them into memory. Each maker hands
 * its surface to one shared helper, which frees it whether or not the save worked. A failure gives
 * an empty vector.
 */
#include "TestImages.h"

#include <cstring>
#include <functional>

#include <SDL.h>
#include <SDL_image.h>

namespace brisk::test {
namespace {

// The bytes `save` writes of `surface` into memory (at most `capacity`); frees the surface.
std::vector<std::uint8_t> Encoded(SDL_Surface* surface, std::size_t capacity,
                                  const std::function<int(SDL_Surface*, SDL_RWops*)>& save) {
  if (surface == nullptr) return {};
  // The memory stream cannot grow, so the capacity must cover the largest encoding expected.
  std::vector<std::uint8_t> bytes(capacity);
  SDL_RWops* out = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
  const bool saved = save(surface, out) == 0;
  // The write position after saving is the encoded size, and must be read before the stream is
  // closed.
  const Sint64 size = SDL_RWtell(out);
  SDL_RWclose(out);
  SDL_FreeSurface(surface);
  if (!saved || size <= 0) return {};
  bytes.resize(static_cast<std::size_t>(size));
  return bytes;
}

}  // namespace

std::vector<std::uint8_t> TwoByTwoRgba() {
  return {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
}

std::vector<std::uint8_t> TwoByTwoPng() {
  std::vector<std::uint8_t> rgba = TwoByTwoRgba();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return {};
  for (int y = 0; y < 2; ++y) {
    // Copied row by row, since the surface's pitch may be more than the 8 bytes two pixels take.
    std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch, rgba.data() + y * 8, 8);
  }
  // The 0 leaves the stream open for Encoded to read its position and close it.
  return Encoded(surface, 4096, [](SDL_Surface* s, SDL_RWops* out) { return IMG_SavePNG_RW(s, out, 0); });
}

std::vector<std::uint8_t> JpegOfSize(int width, int height) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
  if (surface == nullptr) return {};
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 200, 120, 40));
  return Encoded(surface, 1 << 20, [](SDL_Surface* s, SDL_RWops* out) { return IMG_SaveJPG_RW(s, out, 0, 80); });
}

}  // namespace brisk::test
