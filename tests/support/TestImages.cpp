#include "TestImages.h"

#include <cstring>

#include <SDL.h>
#include <SDL_image.h>

namespace brisk::test {

std::vector<std::uint8_t> TwoByTwoRgba() {
  return {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
}

std::vector<std::uint8_t> TwoByTwoPng() {
  std::vector<std::uint8_t> rgba = TwoByTwoRgba();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return {};
  for (int y = 0; y < 2; ++y) {
    std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch, rgba.data() + y * 8, 8);
  }
  std::vector<std::uint8_t> png(4096);
  SDL_RWops* out = SDL_RWFromMem(png.data(), static_cast<int>(png.size()));
  const bool saved = IMG_SavePNG_RW(surface, out, 0) == 0;
  const Sint64 size = SDL_RWtell(out);
  SDL_RWclose(out);
  SDL_FreeSurface(surface);
  if (!saved || size <= 0) return {};
  png.resize(static_cast<std::size_t>(size));
  return png;
}

std::vector<std::uint8_t> JpegOfSize(int width, int height) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
  if (surface == nullptr) return {};
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 200, 120, 40));
  std::vector<std::uint8_t> jpeg(1 << 20);
  SDL_RWops* out = SDL_RWFromMem(jpeg.data(), static_cast<int>(jpeg.size()));
  const bool saved = IMG_SaveJPG_RW(surface, out, 0, 80) == 0;
  const Sint64 size = SDL_RWtell(out);
  SDL_RWclose(out);
  SDL_FreeSurface(surface);
  if (!saved || size <= 0) return {};
  jpeg.resize(static_cast<std::size_t>(size));
  return jpeg;
}

}  // namespace brisk::test
