#pragma once
// The players whose apps hold the push channel open, and the delivery of the operator's messages
// to them: a message for one player reaches every channel that player holds, a message for nobody
// in particular reaches every channel. Safe to use from several threads.

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

#include "server/store/Records.h"

namespace brisk::server {

struct PushSubscriber {
  std::function<void(const PushMessage&)> deliver;  // hands the message on; must not block
  std::function<bool()> isGone;                     // true once the channel has closed
};

class PushHub {
 public:
  void Subscribe(PlayerId player, PushSubscriber subscriber);
  // Hands `message` to its subscribers and forgets those that have gone; returns how many got it.
  std::size_t Deliver(const PushMessage& message);
  // Channels open now.
  std::size_t SubscriberCount();

 private:
  void ForgetGone();  // with mutex_ held
  std::mutex mutex_;
  std::vector<std::pair<PlayerId, PushSubscriber>> subscribers_;
};

}  // namespace brisk::server
