/*
 * Writes new content to a temporary file beside the target and renames it over the target in one
 * step. ReplaceFileAtomically does this in a single call; ArrivingFile spreads it over Append and
 * Keep. In ArrivingFile, fd_ is non-negative only while the temporary file is open, and a
 * non-empty error_ stops all further work.
 */
#include "platform/detail/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace brisk::platform::detail {
namespace {

// Reads errno, so callers build this text before they unlink or close anything, which could
// overwrite it.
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
    // Cleared before closing, so the destructor does not close the same number again after it may
    // have gone to another file.
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    // A write may take less than offered: if 4 of 10 bytes go, the next round offers 6 from offset
    // 4. An interrupted write is repeated.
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
  // The same folder means the same file system, which rename needs.
  temporary += ".tmp";
  return temporary;
}

std::string ReplaceFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  const std::filesystem::path temporary = TemporaryPathFor(path);
  FileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (file.Get() < 0) return SystemError("Cannot create", temporary);
  // The content must reach the disk before the rename, or a power cut could leave the new name on
  // incomplete data. The chain stops at the first failure, so errno belongs to that step.
  if (!WriteAll(file.Get(), bytes) || ::fsync(file.Get()) != 0 || !file.Close()) {
    std::string error = SystemError("Cannot write", temporary);
    ::unlink(temporary.c_str());
    return error;
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    std::string error = SystemError("Cannot replace", path);
    ::unlink(temporary.c_str());
    return error;
  }
  // The rename itself lasts only once the directory entry is on disk.
  std::filesystem::path directory = path.parent_path();
  // A bare file name has no parent path and lives in the current directory.
  if (directory.empty()) directory = ".";
  FileDescriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() >= 0) ::fsync(dir.Get());
  return {};
}

ArrivingFile::ArrivingFile(std::filesystem::path path)
    : path_(std::move(path)), temporary_(TemporaryPathFor(path_)) {}

ArrivingFile::~ArrivingFile() { Drop(); }

bool ArrivingFile::Open() {
  // Append and Keep both call this, and only the first call creates the file. A Keep without any
  // piece therefore puts an empty file at the path.
  if (fd_ >= 0) return true;
  std::error_code ignored;
  if (!path_.parent_path().empty()) std::filesystem::create_directories(path_.parent_path(), ignored);
  fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) error_ = SystemError("Cannot create", temporary_);
  return fd_ >= 0;
}

void ArrivingFile::Append(std::span<const std::uint8_t> piece) {
  if (!error_.empty() || !Open()) return;
  if (!WriteAll(fd_, piece)) {
    error_ = SystemError("Cannot write", temporary_);
    Drop();
  }
}

std::string ArrivingFile::Keep() {
  // A piece that failed has dropped the temporary file already; one never opened made nothing.
  if (!error_.empty() || !Open()) return error_;
  // With fd_ reset, the destructor's Drop finds nothing left to close or remove.
  const bool closed = ::close(std::exchange(fd_, -1)) == 0;
  if (closed && ::rename(temporary_.c_str(), path_.c_str()) == 0) return {};
  error_ = closed ? SystemError("Cannot replace", path_) : SystemError("Cannot write", temporary_);
  ::unlink(temporary_.c_str());
  return error_;
}

void ArrivingFile::Drop() {
  if (fd_ < 0) return;
  ::close(std::exchange(fd_, -1));
  ::unlink(temporary_.c_str());
}

}  // namespace brisk::platform::detail
