#pragma once
// A file open for reading at any offset, closed with its owner: how a connection sends a file
// from disk a piece at a time.

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace brisk::server {

class ReadOnlyFile {
 public:
  ReadOnlyFile() = default;
  ~ReadOnlyFile() { Close(); }
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  // Opens `path`, closing any file open before; on failure IsOpen() is false and errno says why.
  void Open(const std::filesystem::path& path);
  bool IsOpen() const { return fd_ >= 0; }
  // Reads up to `size` bytes from `offset` into `into`; the bytes read, 0 at the end or on an error.
  std::size_t ReadAt(char* into, std::size_t size, std::uint64_t offset) const;
  void Close();

 private:
  int fd_ = -1;
};

}  // namespace brisk::server
