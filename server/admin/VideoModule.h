#pragma once
// What the server's video module offers. The module (brisklane-video.so) holds everything that
// needs FFmpeg's libraries, which pull in over a hundred shared libraries of their own: linked
// into the server they made every start of it, `admin send-notification` as much as `serve`, pay
// for loading them. DemoVideo.cpp loads the module the first time a video is made or checked.

#include <cstdint>
#include <filesystem>
#include <optional>

#include "server/Result.h"

namespace brisk::server {

struct DemoVideoShape {
  int width = 360;
  int height = 640;
  int framesPerSecond = 24;
  int seconds = 6;
};

struct VideoModule {
  Status (*writeDemoVideo)(const std::filesystem::path& file, const DemoVideoShape& shape);
  Status (*checkPlayableVideo)(const std::filesystem::path& file);
  std::optional<std::int64_t> (*videoWholeSeconds)(const std::filesystem::path& file);
};

// The one symbol the module exports: `const VideoModule* BriskVideoModule()`.
inline constexpr const char* kVideoModuleEntry = "BriskVideoModule";
inline constexpr const char* kVideoModuleFile = "brisklane-video.so";

}  // namespace brisk::server
