#pragma once
// Every limit the HTTP front puts on a request, in one place.

#include <chrono>
#include <cstddef>

namespace brisk::server {

// The request line and header fields together; more is answered 431.
inline constexpr std::size_t kMaxHeaderBytes = 16 * 1024;
// The body, after chunked decoding; more is answered 413.
inline constexpr std::size_t kMaxBodyBytes = 64 * 1024;
// The body of a request to the operators' console, which uploads pictures and videos.
inline constexpr std::size_t kMaxConsoleBodyBytes = 24 * 1024 * 1024;
// Any one chunk line, and the last chunk line with the trailer fields; more is answered 400.
inline constexpr std::size_t kMaxTrailerBytes = 4 * 1024;
// The extensions of all the chunks of one request together; more is answered 400.
inline constexpr std::size_t kMaxChunkExtensionBytes = 1024;

// Connections served at once; more are answered 503 and closed. Room for 10,000 idle push
// channels beside as many requests as before there were channels.
inline constexpr std::size_t kMaxConnections = 16384;
// The share of those connections that push channels may hold, so that requests are always
// served; past it a new channel is answered 503 and the app tries again later.
inline constexpr std::size_t kStreamSharePercent = 75;
// Heavy requests (password hashing) waiting for a worker; more are answered 503, not queued.
inline constexpr int kMaxHeavyPending = 256;

// The deadlines below are kept by a sweep once a second, so each holds to within a second.

// From the connection (or the end of the last answer) until the header is whole: also how long
// an idle keep-alive connection stays open.
inline constexpr auto kHeaderDeadline = std::chrono::seconds(15);
// From the end of the header until the body is whole.
inline constexpr auto kBodyDeadline = std::chrono::seconds(30);
// For writing one answer, and for each write to a push channel: a reader that takes nothing for
// this long is closed.
inline constexpr auto kSendDeadline = std::chrono::seconds(30);
// An answer that a script holds back (a refused password check) waits at most this long, which
// is within the app's 10 second request timeout.
inline constexpr std::chrono::milliseconds kMaxAnswerHold = std::chrono::seconds(5);
// After a refusal that ends the connection, what the peer still sends is read and dropped for
// this long (and up to kLingerBytes), so that the refusal reaches it before the connection closes.
inline constexpr auto kLingerTime = std::chrono::seconds(2);
inline constexpr std::size_t kLingerBytes = 1024 * 1024;

}  // namespace brisk::server
