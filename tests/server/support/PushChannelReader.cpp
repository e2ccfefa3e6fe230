/*
 * Opens a player's push channel with a hand-written HTTP request and reads its event stream block
 * by block. Opening consumes the response head and the first comment, so the reader starts at what
 * follows them. Each later read blocks until an event or the connection's watchdog.
 */
#include "support/PushChannelReader.h"

#include <gtest/gtest.h>

#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"
#include "protocol/TaggedReply.h"

namespace brisk::server::testing {

namespace fields = protocol::fields;
namespace paths = protocol::endpoints;

std::string PushChannelRequest(const TestPlayer& player, const std::string& lastEventId, std::string_view httpVersion) {
  const std::string form = Form({{fields::kPushAppId, std::string(paths::kDefaultPushAppId)},
                                 {fields::kUserID, player.id},
                                 {fields::kUserEmail, player.email},
                                 {fields::kToken, player.token}})
                               .Encode();
  const std::string lastEvent = lastEventId.empty() ? "" : "Last-Event-ID: " + lastEventId + "\r\n";
  return "POST " + std::string(paths::kPushChannel) + " " + std::string(httpVersion) +
         "\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n" + lastEvent +
         "Content-Length: " + std::to_string(form.size()) + "\r\n\r\n" + form;
}

std::unique_ptr<RawConnection> OpenPushChannel(std::uint16_t port, const TestPlayer& player,
                                               const std::string& lastEventId) {
  auto channel = std::make_unique<RawConnection>(port);
  // These checks are EXPECT because GoogleTest's ASSERT macros need a function that returns void.
  EXPECT_TRUE(channel->Send(PushChannelRequest(player, lastEventId)));
  const auto head = channel->ReadUntil("\r\n\r\n");
  EXPECT_TRUE(head && head->find(" 200 ") != std::string::npos && head->find("text/event-stream") != std::string::npos)
      << head.value_or("no answer");
  EXPECT_TRUE(channel->ReadUntil(": open\n\n").has_value());
  return channel;
}

std::optional<PushEvent> NextPushEvent(RawConnection& channel) {
  for (;;) {
    const auto block = channel.ReadUntil("\n\n");
    if (!block) return std::nullopt;
    // Comment blocks start with a colon and carry no event.
    if (block->starts_with(":")) continue;
    const auto data = block->substr(block->find("data: ") + 6);
    // From "id: 7", a newline and "data: Title:Hi", substr(4) skips "id: " and stoll stops at the
    // newline, giving 7; cutting two characters drops the closing blank line from the title.
    return PushEvent{std::stoll(block->substr(4)),
                     protocol::GetDataValue(data.substr(0, data.size() - 2), "Title:")};
  }
}

}  // namespace brisk::server::testing
