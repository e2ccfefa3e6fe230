#pragma once
// A small blocking HTTP/1.1 client for the server tests: one connection per request, a 10 second
// socket timeout as the watchdog, the target sent exactly as given.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "protocol/UrlForm.h"

namespace brisk::server::testing {

struct HttpAnswer {
  unsigned status = 0;  // 0 when the request failed at the network level
  std::string body;
  std::string contentType;
  std::string allow;
  std::string location;
  std::string setCookie;
};

class TestHttpClient {
 public:
  // Connects to 127.0.0.1:`port` from the loopback address `from`.
  explicit TestHttpClient(std::uint16_t port, std::string from = "127.0.0.1") : port_(port), from_(std::move(from)) {}
  std::uint16_t Port() const { return port_; }
  HttpAnswer Post(std::string_view target, const protocol::UrlForm& form) const;
  HttpAnswer PostRaw(std::string_view target, std::string body) const;
  HttpAnswer Get(std::string_view target) const;
  // Any method by name ("PUT", "DELETE"), with extra header lines ("Name: value").
  HttpAnswer Send(std::string_view method, std::string_view target, std::string body,
                  const std::vector<std::pair<std::string, std::string>>& headers = {}) const;

 private:
  std::uint16_t port_;
  std::string from_;
};

}  // namespace brisk::server::testing
