#pragma once
// Replacing a file so that a crash at any moment leaves either the old or the new content.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace brisk::platform::detail {

// The temporary file a replacement of `path` writes first.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& path);

// How far a replacement goes before it returns.
enum class Durability {
  kOnDisk,    // the content and the rename are flushed to the disk: a power cut keeps them
  kInMemory,  // handed to the system only: an app killed at once keeps them, a power cut may not
};

// Writes `bytes` to the temporary file, flushes it to disk, renames it over `path` and flushes the
// directory; with kInMemory, the same without the two flushes. Either way no reader ever sees a
// part of the new content at `path`. Empty text on success, otherwise why it failed (`path` is
// then untouched).
std::string ReplaceFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                                  Durability durability = Durability::kOnDisk);

// The same replacement for content that arrives in pieces (a download): each piece goes to the
// temporary file as it comes, and Keep() renames it over the path, without a flush (kInMemory).
// A file never kept is removed when the object goes, so no part of it is ever seen at `path`.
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
