#pragma once
// Serves competition pictures from one directory. A requested name that is absolute, holds a ".."
// or "." segment (encoded or not), a backslash or a NUL, or that leads outside the directory
// through a link, is not found.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace brisk::server {

struct PictureFile {
  std::string bytes;
  std::string contentType;
};

// A picture found on disk, not yet read.
struct PictureLocation {
  std::filesystem::path path;  // canonical, inside the directory
  std::uintmax_t size = 0;
  std::string contentType;
};

class PictureFiles {
 public:
  explicit PictureFiles(std::filesystem::path directory);
  // Where the picture under the percent-encoded `name` (the path after the pictures prefix) is,
  // or nullopt.
  std::optional<PictureLocation> Find(std::string_view encodedName) const;
  // The picture under `encodedName` read whole, or nullopt.
  std::optional<PictureFile> Load(std::string_view encodedName) const;

  // The content type served for `fileName`, from its extension.
  static std::string ContentTypeOf(const std::filesystem::path& fileName);

 private:
  std::filesystem::path directory_;  // canonical
};

}  // namespace brisk::server
