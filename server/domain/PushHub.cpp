#include "server/domain/PushHub.h"

#include <algorithm>

namespace brisk::server {

void PushHub::StartAfter(std::int64_t id) {
  std::lock_guard lock(mutex_);
  delivered_ = recentAfter_ = id;
  recent_.clear();
}

PushReplayPlan PushHub::Subscribe(PlayerId player, std::string sessionHash, PushSubscriber subscriber,
                                  std::optional<std::int64_t> lastSeen, std::int64_t since) {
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
  const std::int64_t after = lastSeen.value_or(delivered_);
  channels_.push_back({player, std::move(sessionHash), std::move(subscriber), after});

  PushReplayPlan plan;
  if (after >= delivered_) return plan;
  // Memory holds every notification after recentAfter_; before it, only a hub that has not yet
  // filled its memory (a server that started lately) sends the phone to the store.
  if (after < recentAfter_ && recent_.size() < static_cast<std::size_t>(kReplayEvents)) {
    plan.storeAfter = after;
    plan.storeUpTo = recentAfter_;
    plan.storeRoom = kReplayEvents - static_cast<std::int64_t>(recent_.size());
  }
  for (const SharedPushMessage& notification : recent_) {
    if (notification->id <= after || notification->createdAt < since) continue;
    if (notification->player && *notification->player != player) continue;
    plan.recent.push_back(notification);
  }
  return plan;
}

std::size_t PushHub::Deliver(const PushMessage& event) {
  std::lock_guard lock(mutex_);
  delivered_ = std::max(delivered_, event.id);
  if (const auto& ended = event.endedSessions) {
    if (!ended->allOfPlayer) CloseSession(ended->sessionHash);
    if (ended->allOfPlayer && event.player) CloseOtherSessions(*event.player, ended->sessionHash);
    return 0;
  }
  Remember(event);
  ForgetGone();
  std::size_t delivered = 0;
  for (const Channel& channel : channels_) {
    if (event.player && *event.player != channel.player) continue;
    if (event.id <= channel.after) continue;
    channel.subscriber.deliver(event);
    ++delivered;
  }
  return delivered;
}

void PushHub::SessionEnded(const std::string& sessionHash) {
  std::lock_guard lock(mutex_);
  CloseSession(sessionHash);
}

void PushHub::OtherSessionsEnded(PlayerId player, const std::string& keptSessionHash) {
  std::lock_guard lock(mutex_);
  CloseOtherSessions(player, keptSessionHash);
}

void PushHub::CloseSession(const std::string& sessionHash) {
  CloseWhere([&](const Channel& channel) { return channel.sessionHash == sessionHash; });
}

void PushHub::CloseOtherSessions(PlayerId player, const std::string& keptSessionHash) {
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

void PushHub::Remember(const PushMessage& notification) {
  recent_.push_back(std::make_shared<const PushMessage>(notification));
  if (recent_.size() > static_cast<std::size_t>(kReplayEvents)) {
    recentAfter_ = recent_.front()->id;
    recent_.pop_front();
  }
}

}  // namespace brisk::server
