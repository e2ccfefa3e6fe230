/*
 * Does the disk work behind DiskFiles with non-throwing std::filesystem calls and turns failures
 * into a status with a readable text, while the replacing of a file is left to
 * detail::ReplaceFileAtomically.
 */
#include "platform/Files.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/detail/AtomicFile.h"

namespace brisk::platform {

bool DiskFiles::Exists(const std::filesystem::path& path) const {
  // With an error code passed in, the call does not throw; a path that cannot be examined counts
  // as absent.
  std::error_code error;
  return std::filesystem::exists(path, error);
}

FileStatus DiskFiles::CreateDirectory(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  if (error) return {false, "Cannot create the directory " + path.string() + ": " + error.message()};
  if (!std::filesystem::is_directory(path, error)) {
    return {false, "Cannot create the directory " + path.string() + ": a file is in the way"};
  }
  return {};
}

namespace {

// An empty text means success; any other text becomes the status's errorText.
FileStatus StatusOf(std::string error) {
  if (!error.empty()) return {false, std::move(error)};
  return {};
}

}  // namespace

FileStatus DiskFiles::WriteAllBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  return StatusOf(detail::ReplaceFileAtomically(path, bytes));
}

FileBytes DiskFiles::ReadAllBytes(const std::filesystem::path& path) const {
  std::error_code error;
  // Turns away directories as well as missing paths; an empty regular file succeeds with no bytes.
  if (!std::filesystem::is_regular_file(path, error)) return {false, "No file at " + path.string(), {}};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {false, "Cannot open " + path.string(), {}};
  FileBytes result;
  result.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) return {false, "Cannot read " + path.string(), {}};
  return result;
}

}  // namespace brisk::platform
