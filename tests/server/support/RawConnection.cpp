/*
 * Speaks HTTP over a blocking TCP socket by hand. Receive appends incoming bytes to `pending_`,
 * and Read and ReadUntil cut their results off its front, so bytes that arrive early wait there
 * for the next call. WaitForClose reads the socket directly and ignores `pending_`.
 */
#include "support/RawConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <strings.h>

namespace brisk::server::testing {
namespace {

sockaddr_in Loopback(const std::string& address, std::uint16_t port) {
  sockaddr_in socketAddress{};
  socketAddress.sin_family = AF_INET;
  socketAddress.sin_port = htons(port);
  inet_pton(AF_INET, address.c_str(), &socketAddress.sin_addr);
  return socketAddress;
}

// The value of the field `name` in a raw header, or nullopt.
std::optional<std::string> FieldOf(std::string_view header, std::string_view name) {
  // Starting at the first CRLF skips the status line. In "HTTP/1.1 200 OK\r\nConnection:
  // close\r\n" the field line runs from 17 to 34, and the loop ends there because 34 + 2 equals
  // the size.
  std::size_t start = header.find("\r\n");
  while (start != std::string_view::npos && start + 2 < header.size()) {
    start += 2;
    const auto end = header.find("\r\n", start);
    const auto line = header.substr(start, end - start);
    const auto colon = line.find(':');
    // The length test comes first, so the comparison stays inside the line. The first field with a
    // matching name wins.
    if (colon == name.size() && strncasecmp(line.data(), name.data(), name.size()) == 0) {
      auto value = line.substr(colon + 1);
      while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
      return std::string(value);
    }
    start = end;
  }
  return std::nullopt;
}

}  // namespace

RawConnection::RawConnection(std::uint16_t port, const std::string& from) {
  fd_ = socket(AF_INET, SOCK_STREAM, 0);
  if (fd_ < 0) return;
  timeval timeout{10, 0};
  setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  // Port 0 lets the system choose the source port; binding before connecting fixes the source
  // address.
  const auto local = Loopback(from, 0);
  const auto server = Loopback("127.0.0.1", port);
  if (bind(fd_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
      connect(fd_, reinterpret_cast<const sockaddr*>(&server), sizeof server) != 0) {
    close(fd_);
    fd_ = -1;
  }
}

RawConnection::~RawConnection() {
  if (fd_ >= 0) close(fd_);
}

bool RawConnection::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise SIGPIPE could end
    // the test process. A send may be partial, hence the loop.
    const auto sent = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

bool RawConnection::Receive() {
  char chunk[16 * 1024];
  const auto got = recv(fd_, chunk, sizeof chunk, 0);
  if (got <= 0) return false;
  pending_.append(chunk, static_cast<std::size_t>(got));
  return true;
}

std::optional<RawResponse> RawConnection::Read(bool toHead) {
  std::size_t headerEnd;
  while ((headerEnd = pending_.find("\r\n\r\n")) == std::string::npos) {
    if (!Receive()) return std::nullopt;
  }
  RawResponse response;
  // Keeps the last field's CRLF but not the blank line, so FieldOf finds an end for each line.
  response.header = pending_.substr(0, headerEnd + 2);
  pending_.erase(0, headerEnd + 4);
  // "HTTP/1.1 200" is 12 characters, with the status digits at offset 9.
  if (response.header.size() < 12) return std::nullopt;
  response.status = static_cast<unsigned>(std::atoi(response.header.c_str() + 9));
  const auto connection = FieldOf(response.header, "Connection");
  response.keepAlive = !(connection && strcasecmp(connection->c_str(), "close") == 0);
  const auto length = FieldOf(response.header, "Content-Length");
  // A HEAD answer may state the length of a body that is not sent, and waiting for it would run
  // into the timeout. Without a length the body is empty and later bytes stay in `pending_` for
  // ReadUntil.
  const std::size_t bodyBytes = toHead || !length ? 0 : std::strtoull(length->c_str(), nullptr, 10);
  while (pending_.size() < bodyBytes) {
    if (!Receive()) return std::nullopt;
  }
  response.body = pending_.substr(0, bodyBytes);
  pending_.erase(0, bodyBytes);
  return response;
}

std::optional<std::string> RawConnection::ReadUntil(std::string_view marker) {
  std::size_t at;
  // Searching the whole buffer again finds a marker split across two receives.
  while ((at = pending_.find(marker)) == std::string::npos) {
    if (!Receive()) return std::nullopt;
  }
  std::string text = pending_.substr(0, at + marker.size());
  pending_.erase(0, at + marker.size());
  return text;
}

bool RawConnection::WaitForClose() {
  for (;;) {
    char chunk[4096];
    const auto got = recv(fd_, chunk, sizeof chunk, 0);
    if (got == 0) return true;
    // A timeout also lands here, with a different errno, and gives false.
    if (got < 0) return errno == ECONNRESET;
  }
}

}  // namespace brisk::server::testing
