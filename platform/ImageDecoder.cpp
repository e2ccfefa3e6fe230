#include "platform/ImageDecoder.h"

#include <cstring>
#include <fstream>
#include <mutex>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "protocol/PictureHeader.h"

namespace brisk::platform {
namespace {

constexpr char kNotAPictureText[] = "not a PNG or JPEG picture";

// SDL_image keeps its loaders' state in globals; setting them up once keeps later decodes on
// several threads from racing on it.
void InitDecoders() {
  static std::once_flag once;
  std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

DecodedImage Refused(std::string why) { return {nullptr, std::move(why), true}; }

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

std::string PictureProblem(std::span<const std::uint8_t> bytes) {
  const auto header = protocol::ReadPictureHeader(bytes);
  if (!header) return kNotAPictureText;
  return protocol::PictureSizeProblem(header->width, header->height);
}

DecodedImage DecodeImage(std::span<const std::uint8_t> bytes) {
  const auto header = protocol::ReadPictureHeader(bytes);
  if (!header) return Refused(kNotAPictureText);
  if (auto tooLarge = protocol::PictureSizeProblem(header->width, header->height); !tooLarge.empty()) {
    return Refused(std::move(tooLarge));
  }
  if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) return Refused("a picture file larger than 2 GiB");
  InitDecoders();
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (stream == nullptr) return {nullptr, SDL_GetError()};
  // The header named the format, so no other loader gets to guess at the bytes.
  const char* type = header->format == protocol::PictureFormat::kPng ? "PNG" : "JPG";
  ImagePtr image = FromSurface(IMG_LoadTyped_RW(stream, 1, type));
  if (!image) return {nullptr, "the " + std::string(protocol::PictureFormatName(header->format)) + " does not decode"};
  return {std::move(image), {}};
}

DecodedImage LoadImageFile(const std::filesystem::path& path) {
  // Read whole: a JPEG's frame header may come after any number of other segments.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return {nullptr, "cannot open " + path.string()};
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(in.tellg()));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    return {nullptr, "cannot read " + path.string()};
  }
  return DecodeImage(bytes);
}

// SDL keeps each thread's error text in thread-local storage that only its own threads free.
void ReleaseDecoderThreadState() { SDL_TLSCleanup(); }

}  // namespace brisk::platform
