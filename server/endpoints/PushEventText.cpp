/*
 * Turns a notification into the server-sent event text that both live delivery and the backlog
 * replay send, with the same id on the event and in its record.
 */
#include "server/endpoints/PushEventText.h"

#include "protocol/ReplyRecords.h"

namespace brisk::server {
namespace {

std::string FormatPushEvent(const PushMessage& message) {
  const std::string id = std::to_string(message.id);
  const std::string competition = message.competition ? std::to_string(*message.competition) : std::string();
  return ServerSentEvent(
      id, protocol::ReplyOf(protocol::PushNotificationRecord{id, message.title, message.body, competition}));
}

}  // namespace

EventText PushEventText(const PushNotification& notification) { return notification.Text(&FormatPushEvent); }

}  // namespace brisk::server
