#include <memory>

#include "protocol/FormFields.h"
#include "protocol/ReplyRecords.h"
#include "server/domain/PushHub.h"
#include "server/domain/SessionTokens.h"
#include "server/endpoints/ScriptSupport.h"
#include "server/http/EventFeed.h"
#include "server/http/ServerLog.h"

namespace brisk::server {

StreamStart PushChannelScript(const UrlForm& form, const RequestContext&, GameServices& services) {
  namespace fields = protocol::fields;
  constexpr std::string_view kScript = "PushChannel.php";
  if (form.Get(fields::kPushAppId) != services.pushAppId) {
    services.log.Problem(std::string(kScript) + ": unknown push application id");
    return {nullptr, std::string(replies::kError)};
  }
  const auto acting = ActingPlayer(services, form, fields::kUserID, fields::kUserEmail);
  if (acting.Failed()) return {nullptr, Fault(services, kScript, acting.ErrorText(), replies::kError)};
  if (acting.IsNotFound()) return {nullptr, std::string(replies::kSessionRefused)};
  const Player& player = acting.Record();

  auto feed = std::make_shared<EventFeed>();
  std::weak_ptr<EventFeed> weak = feed;
  PushSubscriber subscriber;
  subscriber.deliver = [weak](const PushMessage& message) {
    auto open = weak.lock();
    if (!open) return;
    const std::string id = std::to_string(message.id);
    const std::string competition = message.competition ? std::to_string(*message.competition) : std::string();
    open->Push(ServerSentEvent(
        id, protocol::ReplyOf(protocol::PushNotificationRecord{id, message.title, message.body, competition})));
  };
  subscriber.isGone = [weak] {
    auto open = weak.lock();
    return !open || open->IsClosed();
  };
  subscriber.close = [weak] {
    if (auto open = weak.lock()) open->Close();
  };
  services.push.Subscribe(player.id, SessionTokenHash(form.Get(fields::kToken)), std::move(subscriber));
  return {std::move(feed), {}};
}

}  // namespace brisk::server
