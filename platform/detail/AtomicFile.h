#pragma once
// Replacing a file so that a crash at any moment leaves either the old or the new content.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace brisk::platform::detail {

// The temporary file a replacement of `path` writes first.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& path);

// Writes `bytes` to the temporary file, flushes it to disk, renames it over `path` and flushes the
// directory. Empty text on success, otherwise why it failed (`path` is then untouched).
std::string ReplaceFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace brisk::platform::detail
