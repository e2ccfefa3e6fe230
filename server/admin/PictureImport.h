#pragma once
// Copies an operator's picture into the pictures directory under a safe name: lower-case letters,
// digits and dashes from the original name, a random suffix, and the picture's own extension.

#include <filesystem>
#include <string>
#include <string_view>

#include "server/Result.h"

namespace brisk::server {

// Copies `source` (PNG or JPEG, checked by content, within protocol/PictureHeader.h's bounds) into
// `picturesDir`; returns the new file name, relative to the directory. The error of a picture too
// large names its size.
Result<std::string> ImportPicture(const std::filesystem::path& source, const std::filesystem::path& picturesDir);

// The same for a picture's `bytes` received under the file name `name` (a browser's upload): the
// checks come before anything is written.
Result<std::string> ImportPictureBytes(std::string_view bytes, std::string_view name,
                                       const std::filesystem::path& picturesDir);

// Writes `bytes` into `picturesDir` under a safe name made from `stem` and `extension` (".png").
Result<std::string> StorePicture(std::string_view bytes, std::string_view stem, std::string_view extension,
                                 const std::filesystem::path& picturesDir);

}  // namespace brisk::server
