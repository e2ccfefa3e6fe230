/*
 * Turns the file name a server gives a picture into a path inside the cache folder, and writes the
 * served bytes there. SaveImage does not check where its path points, so the path should come from
 * CompImagePath.
 */
#include "app/competitions/CompImageCache.h"

#include <algorithm>

#include "platform/Files.h"
#include "platform/Log.h"

namespace brisk::app::competitions {

std::filesystem::path CompImagesDirectory(const std::filesystem::path& dataDirectory) {
  return dataDirectory / "data" / "CompImages";
}

std::optional<std::filesystem::path> CompImagePath(const std::filesystem::path& dataDirectory,
                                                   std::string_view fileName) {
  if (fileName.empty() || fileName.back() == '/') return std::nullopt;
  const std::filesystem::path name(fileName);
  // A rooted name has to go before the join below: operator/ would let it replace the cache
  // directory instead of extending it.
  if (name.is_absolute() || name.has_root_path()) return std::nullopt;
  for (const auto& part : name) {
    if (part == "..") return std::nullopt;
  }
  return CompImagesDirectory(dataDirectory) / name;
}

std::string BackslashForm(const std::filesystem::path& path) {
  std::string text = path.string();
  std::replace(text.begin(), text.end(), '/', '\\');
  return text;
}

bool SaveImage(platform::Files& files, platform::Logger& log, const std::filesystem::path& path,
               std::span<const std::uint8_t> bytes) {
  platform::FileStatus status;
  if (!files.Exists(path.parent_path())) status = files.CreateDirectory(path.parent_path());
  // A failed folder creation skips the write, and its error text is the one logged below.
  if (status) status = files.WriteCacheFile(path, bytes);
  if (status) {
    log.Log("Saved Data to: " + BackslashForm(path));
    return true;
  }
  log.Warning("Failed To Save Data to: " + BackslashForm(path));
  log.Warning("Error: " + status.errorText);
  return false;
}

}  // namespace brisk::app::competitions
