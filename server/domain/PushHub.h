#pragma once
// The players whose apps hold the push channel open, and the delivery of the outbox's events to
// them: a message for one player reaches every channel that player holds, a message for nobody
// in particular reaches every channel, and ended sessions close the channels opened with them. A
// player holds at most kMaxChannelsPerPlayer channels: a new one closes that player's oldest.
// The hub keeps the newest notifications it delivered, so that a phone that reconnects (here or
// to another server) is sent what it missed from memory. Safe to use from several threads.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/domain/PushNotification.h"
#include "server/store/Records.h"

namespace brisk::server {

// Phones and tablets a player may keep listening at once; more would let one account hold
// the server's connections.
inline constexpr std::size_t kMaxChannelsPerPlayer = 4;
// What a phone that reconnects is sent again at most: the newest kReplayEvents notifications, of
// those no older than kReplaySeconds. Notifications are moments; what lasts is in the wallet's
// history and the winners.
inline constexpr std::int64_t kReplayEvents = 1000;
inline constexpr std::int64_t kReplaySeconds = 24 * 60 * 60;

struct PushSubscriber {
  // Hands the notification on, false once the channel has closed; must not block.
  std::function<bool(const SharedPushMessage&)> deliver;
  std::function<bool()> isGone;  // true once the channel has closed
  std::function<void()> close;   // ends the channel; must not block
};

// What a channel that came back with the last id it saw is owed, oldest first: the player's
// notifications with an id in (storeAfter, storeUpTo], read from the store (empty when equal) and
// only among the newest `storeRoom` notifications there, then `recent`, from the hub's memory.
// Everything later reaches the channel as it is delivered.
struct PushReplayPlan {
  std::int64_t storeAfter = 0;
  std::int64_t storeUpTo = 0;
  std::int64_t storeRoom = 0;
  std::vector<SharedPushMessage> recent;
};

// Runs the hand-out of one event to its channels (`fanOut`) on the delivering thread, so that
// the channels' transport can hold back what the deliveries wake and send it at once when the
// last is handed over.
using PushFanOutScope = std::function<void(const std::function<void()>& fanOut)>;

class PushHub {
 public:
  // Without a scope each event's fan-out just runs.
  explicit PushHub(PushFanOutScope fanOutScope = nullptr) : fanOutScope_(std::move(fanOutScope)) {}
  // The id of the event before the first that Deliver will be handed.
  void StartAfter(std::int64_t id);
  // Adds the channel of `player` opened with the session whose token hashes to `sessionHash`,
  // closing the player's oldest when that makes more than kMaxChannelsPerPlayer. With `lastSeen`
  // the channel is given only events after it, and the plan says which of those delivered before
  // it are owed; notifications created before `since` (seconds) are not.
  PushReplayPlan Subscribe(PlayerId player, std::string sessionHash, PushSubscriber subscriber,
                           std::optional<std::int64_t> lastSeen = std::nullopt, std::int64_t since = 0);
  // Hands the outbox's next event to its subscribers, one notification that all of them share,
  // or closes the channels of the sessions it ended, and forgets those that have gone; returns
  // how many channels got a notification.
  std::size_t Deliver(const PushMessage& event);
  // Closes the channels opened with the session of `sessionHash`.
  void SessionEnded(const std::string& sessionHash);
  // Closes the channels of `player` opened with any session but the one of `keptSessionHash`
  // (every one when it is empty).
  void OtherSessionsEnded(PlayerId player, const std::string& keptSessionHash);
  // Channels open now.
  std::size_t SubscriberCount();

 private:
  struct Channel {
    PlayerId player;
    std::string sessionHash;
    PushSubscriber subscriber;
    std::int64_t after;  // the last event id the phone saw
  };
  // SessionEnded and OtherSessionsEnded, with mutex_ held.
  void CloseSession(const std::string& sessionHash);
  void CloseOtherSessions(PlayerId player, const std::string& keptSessionHash);
  // Closes and forgets the channels `ends` picks; with mutex_ held.
  void CloseWhere(const std::function<bool(const Channel&)>& ends);
  void ForgetGone();  // with mutex_ held
  void Remember(SharedPushMessage notification);  // with mutex_ held

  PushFanOutScope fanOutScope_;
  std::mutex mutex_;
  std::vector<Channel> channels_;  // oldest first
  std::int64_t delivered_ = 0;     // the id of the last event handed to Deliver, or StartAfter's
  // The newest notifications, oldest first, and the id after which it holds every one.
  std::deque<SharedPushMessage> recent_;
  std::int64_t recentAfter_ = 0;
};

}  // namespace brisk::server
