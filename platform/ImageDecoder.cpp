#include "platform/ImageDecoder.h"

#include <cstring>
#include <mutex>

#include <SDL.h>
#include <SDL_image.h>

namespace brisk::platform {
namespace {

// SDL_image keeps its loaders' state in globals; setting them up once keeps later decodes on
// several threads from racing on it.
void InitDecoders() {
  static std::once_flag once;
  std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

ImagePtr FromSurface(SDL_Surface* loaded) {
  if (loaded == nullptr) return nullptr;
  // ABGR8888 is R, G, B, A in memory order on a little-endian machine, and SDL names it
  // SDL_PIXELFORMAT_RGBA32 on either byte order.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (rgba == nullptr) return nullptr;
  auto image = std::make_shared<Image>();
  image->width = rgba->w;
  image->height = rgba->h;
  const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
  image->rgba.resize(rowBytes * static_cast<std::size_t>(rgba->h));
  if (SDL_LockSurface(rgba) == 0) {
    const auto* pixels = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
      std::memcpy(image->rgba.data() + static_cast<std::size_t>(y) * rowBytes,
                  pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->pitch), rowBytes);
    }
    SDL_UnlockSurface(rgba);
  } else {
    SDL_FreeSurface(rgba);
    return nullptr;
  }
  SDL_FreeSurface(rgba);
  return image;
}

}  // namespace

bool HasPictureSignature(std::span<const std::uint8_t> bytes) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return false;
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (stream == nullptr) return false;
  // SDL_image's own format tests: each reads a few bytes and puts the stream back.
  const bool picture = IMG_isPNG(stream) || IMG_isJPG(stream) || IMG_isGIF(stream) || IMG_isBMP(stream) ||
                       IMG_isWEBP(stream);
  SDL_RWclose(stream);
  return picture;
}

ImagePtr DecodeImage(std::span<const std::uint8_t> bytes) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return nullptr;
  InitDecoders();
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (stream == nullptr) return nullptr;
  return FromSurface(IMG_Load_RW(stream, 1));
}

ImagePtr LoadImageFile(const std::filesystem::path& path) {
  InitDecoders();
  SDL_RWops* stream = SDL_RWFromFile(path.c_str(), "rb");
  if (stream == nullptr) return nullptr;
  return FromSurface(IMG_Load_RW(stream, 1));
}

// SDL keeps each thread's error text in thread-local storage that only its own threads free.
void ReleaseDecoderThreadState() { SDL_TLSCleanup(); }

}  // namespace brisk::platform
