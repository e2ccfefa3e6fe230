/*
 * Keeps the open channels and a bounded memory of notifications under one mutex. Subscribe adds a
 * channel and works out its replay in the same locked section, so a notification is either in the
 * plan or comes through Deliver, not both. Subscriber callbacks run with the mutex held, so they
 * must not call back into the hub.
 */
#include "server/domain/PushHub.h"

#include <algorithm>

namespace brisk::server {

void PushHub::StartAfter(std::int64_t id) {
  std::lock_guard lock(mutex_);
  // With an empty memory both ids must agree: nothing after `id` has been delivered yet, so memory
  // lacks nothing after it.
  delivered_ = recentAfter_ = id;
  recent_.clear();
}

PushReplayPlan PushHub::Subscribe(PlayerId player, std::string sessionHash, PushSubscriber subscriber,
                                  std::optional<std::int64_t> lastSeen, std::int64_t since) {
  std::lock_guard lock(mutex_);
  // Gone channels are dropped before the count, so that they do not cost a live channel its place.
  ForgetGone();
  std::size_t held = 0;
  for (const Channel& channel : channels_) held += channel.player == player ? 1 : 0;
  // Closes from the oldest on: with four held, the first goes, three remain and the new one makes
  // four.
  for (auto it = channels_.begin(); held >= kMaxChannelsPerPlayer && it != channels_.end();) {
    if (it->player != player) {
      ++it;
      continue;
    }
    it->subscriber.close();
    it = channels_.erase(it);
    --held;
  }
  // Without `lastSeen` the channel counts as having seen everything delivered so far, so its plan
  // comes out empty.
  const std::int64_t after = lastSeen.value_or(delivered_);
  channels_.push_back({player, std::move(sessionHash), std::move(subscriber), after});

  PushReplayPlan plan;
  if (after >= delivered_) return plan;
  // Memory holds every notification after recentAfter_; before it, only a hub that has not yet
  // filled its memory (a server that started lately) sends the phone to the store.
  if (after < recentAfter_ && recent_.size() < static_cast<std::size_t>(kReplayEvents)) {
    plan.storeAfter = after;
    plan.storeUpTo = recentAfter_;
    // Store and memory share one limit: with 300 notifications in memory, at most 700 come from
    // the store.
    plan.storeRoom = kReplayEvents - static_cast<std::int64_t>(recent_.size());
  }
  for (const SharedPushMessage& notification : recent_) {
    const PushMessage& message = notification->message;
    if (message.id <= after || message.createdAt < since) continue;
    if (message.player && *message.player != player) continue;
    plan.recent.push_back(notification);
  }
  return plan;
}

std::size_t PushHub::Deliver(const PushMessage& event) {
  std::lock_guard lock(mutex_);
  // Events that end sessions move this id too, although they are not remembered.
  delivered_ = std::max(delivered_, event.id);
  if (const auto& ended = event.endedSessions) {
    if (!ended->allOfPlayer) CloseSession(ended->sessionHash);
    if (ended->allOfPlayer && event.player) CloseOtherSessions(*event.player, ended->sessionHash);
    return 0;
  }
  const auto notification = std::make_shared<const PushNotification>(event);
  Remember(notification);
  // One pass: a channel that turns out closed as it is handed the notification is forgotten in
  // the same pass rather than asked first; those the event skips are forgotten on a later pass.
  std::size_t delivered = 0;
  const auto fanOut = [&] {
    // The predicate does the delivery: erase_if applies it once to each channel, and true removes
    // the channel.
    std::erase_if(channels_, [&](const Channel& channel) {
      if (event.player && *event.player != channel.player) return false;
      // A phone may have seen ids this hub delivers only now; those are skipped.
      if (event.id <= channel.after) return channel.subscriber.isGone();
      if (!channel.subscriber.deliver(notification)) return true;
      ++delivered;
      return false;
    });
  };
  if (fanOutScope_) {
    // The scope must run `fanOut` before it returns, since the lambda refers to locals and relies
    // on the held mutex.
    fanOutScope_(fanOut);
  } else {
    fanOut();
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

void PushHub::Remember(SharedPushMessage notification) {
  recent_.push_back(std::move(notification));
  if (recent_.size() > static_cast<std::size_t>(kReplayEvents)) {
    // The dropped id becomes the new lower end: when the 1001st notification pushes out id 5,
    // memory holds those after 5.
    recentAfter_ = recent_.front()->message.id;
    recent_.pop_front();
  }
}

}  // namespace brisk::server
