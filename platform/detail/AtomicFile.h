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
// directory, so that a power cut keeps the new content once it returned. No reader ever sees a
// part of the new content at `path`. Empty text on success, otherwise why it failed (`path` is
// then untouched).
std::string ReplaceFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// The same replacement for content that arrives in pieces (a download): each piece goes to the
// temporary file as it comes, and Keep() renames it over the path. Nothing is flushed: for a copy
// of something that can be fetched again (a cache file), an app killed at any moment leaves the
// old or the whole new content, and a power cut may leave neither. A file never kept is removed
// when the object goes, so no part of it is ever seen at `path`.
class ArrivingFile {
 public:
  // Nothing is written before the first piece; missing folders above `path` are made then.
  explicit ArrivingFile(std::filesystem::path path);
  ~ArrivingFile();
  ArrivingFile(const ArrivingFile&) = delete;
  ArrivingFile& operator=(const ArrivingFile&) = delete;

  // Writes the next piece; after a failure, the rest is dropped and Keep() reports it.
  void Append(std::span<const std::uint8_t> piece);
  // Puts what arrived at `path`: empty text on success, otherwise why not (`path` is untouched).
  std::string Keep();

 private:
  bool Open();
  void Drop();

  std::filesystem::path path_;
  std::filesystem::path temporary_;
  int fd_ = -1;
  std::string error_;
};

}  // namespace brisk::platform::detail
