/*
 * Wraps one POSIX descriptor, with -1 meaning closed, so that reopening or closing twice is
 * harmless.
 */
#include "server/http/ReadOnlyFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace brisk::server {

void ReadOnlyFile::Open(const std::filesystem::path& path) {
  Close();
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

std::size_t ReadOnlyFile::ReadAt(char* into, std::size_t size, std::uint64_t offset) const {
  for (;;) {
    // Reads at an explicit offset without moving a file position; an interrupted call is repeated.
    const auto got = ::pread(fd_, into, size, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    return got > 0 ? static_cast<std::size_t>(got) : 0;
  }
}

void ReadOnlyFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace brisk::server
