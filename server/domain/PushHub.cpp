/*
 * Keeps the open channels in one list under one mutex, and sweeps closed ones out at the start of
 * each public call. The callbacks run with that mutex held, so they must not call back into the
 * hub.
 */
#include "server/domain/PushHub.h"

#include <algorithm>

namespace brisk::server {

void PushHub::Subscribe(PlayerId player, PushSubscriber subscriber) {
  std::lock_guard lock(mutex_);
  ForgetGone();
  subscribers_.emplace_back(player, std::move(subscriber));
}

std::size_t PushHub::Deliver(const PushMessage& message) {
  std::lock_guard lock(mutex_);
  ForgetGone();
  std::size_t delivered = 0;
  for (const auto& [player, subscriber] : subscribers_) {
    if (message.player && *message.player != player) continue;
    subscriber.deliver(message);
    ++delivered;
  }
  return delivered;
}

std::size_t PushHub::SubscriberCount() {
  std::lock_guard lock(mutex_);
  ForgetGone();
  return subscribers_.size();
}

void PushHub::ForgetGone() {
  std::erase_if(subscribers_, [](const auto& entry) { return entry.second.isGone(); });
}

}  // namespace brisk::server
