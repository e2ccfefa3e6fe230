#pragma once
// A player's push channel read as the phone reads it, over a raw connection: opened with the last
// event id a phone that reconnects sends, then one event at a time past the comments.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "support/RawConnection.h"
#include "support/TestServer.h"

namespace brisk::server::testing {

struct PushEvent {
  std::int64_t id = 0;
  std::string title;
};

// The request that opens the channel of `player`, with `lastEventId` as Last-Event-ID when given.
std::string PushChannelRequest(const TestPlayer& player, const std::string& lastEventId,
                               std::string_view httpVersion = "HTTP/1.0");
// The channel of `player` opened at `port` (a server, or nginx in front), with `lastEventId` sent
// as Last-Event-ID when given; HTTP/1.0, so that a proxy passes the stream on as it is, unchunked.
// Fails the test unless the stream opens.
std::unique_ptr<RawConnection> OpenPushChannel(std::uint16_t port, const TestPlayer& player,
                                               const std::string& lastEventId = "");
// The next event on `channel`; nullopt when none comes within the connection's watchdog.
std::optional<PushEvent> NextPushEvent(RawConnection& channel);

}  // namespace brisk::server::testing
