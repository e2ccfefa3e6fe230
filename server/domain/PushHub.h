#pragma once
// The players whose apps hold the push channel open, and the delivery of the operator's messages
// to them: a message for one player reaches every channel that player holds, a message for nobody
// in particular reaches every channel. A player holds at most kMaxChannelsPerPlayer channels: a
// new one closes that player's oldest. A session that ends closes the channels opened with it.
// Safe to use from several threads.

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "server/store/Records.h"

namespace brisk::server {

// Phones and tablets a player may keep listening at once; more would let one account hold
// the server's connections.
inline constexpr std::size_t kMaxChannelsPerPlayer = 4;

struct PushSubscriber {
  std::function<void(const PushMessage&)> deliver;  // hands the message on; must not block
  std::function<bool()> isGone;                     // true once the channel has closed
  std::function<void()> close;                      // ends the channel; must not block
};

class PushHub {
 public:
  // Adds the channel of `player` opened with the session whose token hashes to `sessionHash`,
  // closing the player's oldest when that makes more than kMaxChannelsPerPlayer.
  void Subscribe(PlayerId player, std::string sessionHash, PushSubscriber subscriber);
  // Hands `message` to its subscribers and forgets those that have gone; returns how many got it.
  std::size_t Deliver(const PushMessage& message);
  // Closes the channels opened with the session of `sessionHash`.
  void SessionEnded(const std::string& sessionHash);
  // Closes the channels of `player` opened with any session but the one of `keptSessionHash`.
  void OtherSessionsEnded(PlayerId player, const std::string& keptSessionHash);
  // Channels open now.
  std::size_t SubscriberCount();

 private:
  struct Channel {
    PlayerId player;
    std::string sessionHash;
    PushSubscriber subscriber;
  };
  // Closes and forgets the channels `ends` picks; with mutex_ held.
  void CloseWhere(const std::function<bool(const Channel&)>& ends);
  void ForgetGone();  // with mutex_ held

  std::mutex mutex_;
  std::vector<Channel> channels_;  // oldest first
};

}  // namespace brisk::server
