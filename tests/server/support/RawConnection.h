#pragma once
// One keep-alive connection to the server on which a test writes exactly the bytes it chooses and
// reads the answers one by one: for framing attacks, pipelining and HEAD. A 10 second socket
// timeout is the watchdog.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brisk::server::testing {

struct RawResponse {
  unsigned status = 0;
  std::string header;  // the status line and fields as sent
  std::string body;
  bool keepAlive = true;
};

class RawConnection {
 public:
  // Connects to 127.0.0.1:`port`, from the loopback address `from` ("127.0.0.2" and so on).
  explicit RawConnection(std::uint16_t port, const std::string& from = "127.0.0.1");
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  // Writes all of `bytes`; false when the server closed or reset the connection first.
  bool Send(std::string_view bytes);
  // Reads the next response; with `toHead` it is the answer to a HEAD and carries no body.
  // nullopt when the connection ends or times out before a whole response.
  std::optional<RawResponse> Read(bool toHead = false);
  // What arrives up to and including `marker` (for streams, read after the response's header);
  // nullopt when the connection ends or times out first.
  std::optional<std::string> ReadUntil(std::string_view marker);
  // True when the server ends the connection (end of stream or reset) before the timeout.
  bool WaitForClose();

 private:
  // Appends what arrives to `pending_`; false on end of stream, reset or timeout.
  bool Receive();

  int fd_ = -1;
  std::string pending_;
};

}  // namespace brisk::server::testing
