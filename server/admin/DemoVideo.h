#pragma once
// The demo seed's video creative, made on the spot with FFmpeg's libraries: a few seconds of
// generated frames (a sky gradient with a walking coin) encoded as MPEG-4 Part 2 in an MP4 file.
// The work is done by the video module (VideoModule.h), loaded on the first call; when it cannot
// be loaded, each call fails saying so.

#include <filesystem>
#include <optional>

#include "server/Result.h"
#include "server/admin/VideoModule.h"

namespace brisk::server {

// Writes the video to `file`, replacing it.
Status WriteDemoVideo(const std::filesystem::path& file, const DemoVideoShape& shape = {});

// Done when `file` holds a video stream that FFmpeg can open and decode, with pictures within
// protocol/PictureHeader.h's bounds (its stream's parameters and its first frame are checked, and
// nothing larger is decoded); otherwise the error says which, naming a size that is too large.
Status CheckPlayableVideo(const std::filesystem::path& file);
// The whole seconds a playable video runs for (its length rounded down); nullopt when it cannot be read.
std::optional<std::int64_t> VideoWholeSeconds(const std::filesystem::path& file);

}  // namespace brisk::server
