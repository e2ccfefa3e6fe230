#include "server/domain/PushHub.h"

#include <algorithm>

namespace brisk::server {

void PushHub::Subscribe(PlayerId player, std::string sessionHash, PushSubscriber subscriber) {
  std::lock_guard lock(mutex_);
  ForgetGone();
  std::size_t held = 0;
  for (const Channel& channel : channels_) held += channel.player == player ? 1 : 0;
  for (auto it = channels_.begin(); held >= kMaxChannelsPerPlayer && it != channels_.end();) {
    if (it->player != player) {
      ++it;
      continue;
    }
    it->subscriber.close();
    it = channels_.erase(it);
    --held;
  }
  channels_.push_back({player, std::move(sessionHash), std::move(subscriber)});
}

std::size_t PushHub::Deliver(const PushMessage& message) {
  std::lock_guard lock(mutex_);
  ForgetGone();
  std::size_t delivered = 0;
  for (const Channel& channel : channels_) {
    if (message.player && *message.player != channel.player) continue;
    channel.subscriber.deliver(message);
    ++delivered;
  }
  return delivered;
}

void PushHub::SessionEnded(const std::string& sessionHash) {
  std::lock_guard lock(mutex_);
  CloseWhere([&](const Channel& channel) { return channel.sessionHash == sessionHash; });
}

void PushHub::OtherSessionsEnded(PlayerId player, const std::string& keptSessionHash) {
  std::lock_guard lock(mutex_);
  CloseWhere([&](const Channel& channel) { return channel.player == player && channel.sessionHash != keptSessionHash; });
}

std::size_t PushHub::SubscriberCount() {
  std::lock_guard lock(mutex_);
  ForgetGone();
  return channels_.size();
}

void PushHub::CloseWhere(const std::function<bool(const Channel&)>& ends) {
  std::erase_if(channels_, [&](const Channel& channel) {
    if (!ends(channel)) return false;
    channel.subscriber.close();
    return true;
  });
}

void PushHub::ForgetGone() {
  std::erase_if(channels_, [](const Channel& channel) { return channel.subscriber.isGone(); });
}

}  // namespace brisk::server
