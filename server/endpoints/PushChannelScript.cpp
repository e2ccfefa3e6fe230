/*
 * Opens a player's push stream, or answers with a refusal. The application id, the Last-Event-ID
 * and the session are checked in that order, and only then is a feed made. The channel registry
 * gets callbacks to the feed, while the returned stream start carries the feed itself. Missed
 * notifications reach the feed as a backlog and live ones through Push, both written by
 * PushEventText.
 */
#include <charconv>
#include <memory>

#include "protocol/FormFields.h"
#include "server/domain/PushChannels.h"
#include "server/domain/SessionTokens.h"
#include "server/endpoints/PushEventText.h"
#include "server/endpoints/ScriptSupport.h"
#include "server/http/EventFeed.h"
#include "server/http/ServerLog.h"

namespace brisk::server {
namespace {

// The last event id a phone that reconnects saw: absent, or the decimal id this server sent.
struct LastEventId {
  bool valid = true;
  std::optional<std::int64_t> id;
};

// Empty text is valid with no id. from_chars must consume the whole text, so "42" gives 42, while
// "42x", "-5" and a number too large for 64 bits are invalid.
LastEventId ReadLastEventId(std::string_view text) {
  if (text.empty()) return {};
  std::int64_t id = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  if (error != std::errc() || end != text.data() + text.size() || id < 0) return {false, std::nullopt};
  return {true, id};
}

}  // namespace

StreamStart PushChannelScript(const UrlForm& form, const RequestContext& context, GameServices& services) {
  namespace fields = protocol::fields;
  constexpr std::string_view kScript = "PushChannel.php";
  if (form.Get(fields::kPushAppId) != services.pushAppId) {
    services.log.Problem(std::string(kScript) + ": unknown push application id");
    return {nullptr, std::string(replies::kError)};
  }
  const auto lastEventId = ReadLastEventId(context.lastEventId);
  if (!lastEventId.valid) {
    ScriptReply refusal("Error: Last-Event-ID is not an event id");
    refusal.status = 400;
    return {nullptr, std::move(refusal)};
  }
  const auto acting = ActingPlayer(services, form, fields::kUserID, fields::kUserEmail);
  if (acting.Failed()) return {nullptr, Fault(services, kScript, acting.ErrorText(), replies::kError)};
  if (acting.IsNotFound()) return {nullptr, std::string(replies::kSessionRefused)};
  const Player& player = acting.Record();

  auto feed = std::make_shared<EventFeed>();
  // The callbacks hold the feed weakly, so a subscriber does not keep a finished stream's feed
  // alive: once it is gone, deliver returns false and isGone true.
  std::weak_ptr<EventFeed> weak = feed;
  PushSubscriber subscriber;
  subscriber.deliver = [weak](const SharedPushMessage& notification) {
    auto open = weak.lock();
    return open && open->Push(PushEventText(*notification));
  };
  subscriber.isGone = [weak] {
    auto open = weak.lock();
    return !open || open->IsClosed();
  };
  subscriber.close = [weak] {
    if (auto open = weak.lock()) open->Close();
  };
  std::shared_ptr<PushBacklog> backlog = services.pushChannels.Open(
      player.id, SessionTokenHash(form.Get(fields::kToken)), std::move(subscriber), lastEventId.id);
  if (backlog) {
    // Runs later, page by page, from the feed's TakeInto, so it shares ownership of the backlog
    // and needs the log to outlive the stream. Returning nullopt ends the feed.
    feed->SetBacklog([backlog, &log = services.log]() -> std::optional<std::vector<EventText>> {
      auto page = backlog->NextPage();
      if (!page) {
        log.Problem("PushChannel.php: the missed notifications could not be read: " + page.ErrorText());
        return std::nullopt;
      }
      std::vector<EventText> events;
      for (const auto& notification : *page) events.push_back(PushEventText(*notification));
      return events;
    });
  }
  return {std::move(feed), {}};
}

}  // namespace brisk::server
