#pragma once
// Where competition pictures are cached: one file per picture under "data" / "CompImages" in the
// persistent data directory, named after the server's file name, holding the bytes as served.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace brisk::platform {
class Files;
class Logger;
}  // namespace brisk::platform

namespace brisk::app::competitions {

// "data" / "CompImages" under `dataDirectory`.
std::filesystem::path CompImagesDirectory(const std::filesystem::path& dataDirectory);

// Where the picture the server names `fileName` is saved: the name, folder parts included, under
// CompImagesDirectory. nullopt when the file would not lie inside that directory (an absolute
// name, a ".." part) or when the name names no file (empty, or ending in "/").
std::optional<std::filesystem::path> CompImagePath(const std::filesystem::path& dataDirectory,
                                                   std::string_view fileName);

// `path` as the save log lines show it: every "/" written as "\".
std::string BackslashForm(const std::filesystem::path& path);

// Writes `bytes` whole to `path`, replacing any file there and creating missing folders. The file
// is a cache copy (Files::WriteCacheFile): an app killed at any moment leaves no part of a picture
// under its name, and nothing waits for the disk. Logs
// "Saved Data to: " + the path in backslash form, or on failure the two warnings "Failed To Save
// Data to: " + that form and "Error: " + the reason. Returns whether the file was written.
bool SaveImage(platform::Files& files, platform::Logger& log, const std::filesystem::path& path,
               std::span<const std::uint8_t> bytes);

}  // namespace brisk::app::competitions
