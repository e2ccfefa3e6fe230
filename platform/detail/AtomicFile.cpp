/*
 * Writes the new content to a temporary file beside the target, then renames it over the target in
 * one step. Flushing and closing come before the rename, so a failure up to then leaves the target
 * as it was. Each failure path removes the temporary file once it exists and returns the system's
 * reason as text.
 */
#include "platform/detail/AtomicFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace brisk::platform::detail {
namespace {

std::string SystemError(const char* what, const std::filesystem::path& path) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

// Closes the descriptor however the write ends.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }
  // Closes now so that a failing close is seen.
  bool Close() {
    const int fd = fd_;
    // Cleared first so that the destructor does not close the number again, which another thread
    // may have been given by then.
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    // One write may take only part: if 4096 of 10000 bytes go, the next call starts at byte 4096.
    // A call interrupted by a signal is repeated.
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::filesystem::path TemporaryPathFor(const std::filesystem::path& path) {
  std::filesystem::path temporary = path;
  // The added suffix keeps the file in the target's directory, as rename cannot cross file
  // systems.
  temporary += ".tmp";
  return temporary;
}

std::string ReplaceFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                                  Durability durability) {
  const bool flush = durability == Durability::kOnDisk;
  const std::filesystem::path temporary = TemporaryPathFor(path);
  FileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (file.Get() < 0) return SystemError("Cannot create", temporary);
  if (!WriteAll(file.Get(), bytes) || (flush && ::fsync(file.Get()) != 0) || !file.Close()) {
    // The text is built before unlink, which may overwrite errno.
    std::string error = SystemError("Cannot write", temporary);
    ::unlink(temporary.c_str());
    return error;
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    std::string error = SystemError("Cannot replace", path);
    ::unlink(temporary.c_str());
    return error;
  }
  if (!flush) return {};
  // The rename itself lasts only once the directory entry is on disk.
  std::filesystem::path directory = path.parent_path();
  // A bare name such as "save.dat" has no parent path, so the current directory is flushed.
  if (directory.empty()) directory = ".";
  FileDescriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() >= 0) ::fsync(dir.Get());
  return {};
}

}  // namespace brisk::platform::detail
