#pragma once
// Every limit the HTTP front puts on a request, in one place.

#include <chrono>
#include <cstddef>

namespace brisk::server {

// The request line and header fields together; more is answered 431.
inline constexpr std::size_t kMaxHeaderBytes = 16 * 1024;
// The body, after chunked decoding; more is answered 413.
inline constexpr std::size_t kMaxBodyBytes = 64 * 1024;
// Any one chunk line, and the last chunk line with the trailer fields; more is answered 400.
inline constexpr std::size_t kMaxTrailerBytes = 4 * 1024;

// How long a keep-alive connection may wait for its next request.
inline constexpr auto kIdleTimeout = std::chrono::seconds(30);

}  // namespace brisk::server
