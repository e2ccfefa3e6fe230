/*
 * Stores ad events as closures and later replays them to the registered listeners. The Queue
 * methods only append, so no listener runs until Deliver is called. Listeners are held as plain
 * pointers and must be removed before they are destroyed.
 */
#include "platform/AdListeners.h"

#include <algorithm>
#include <utility>

namespace brisk::platform {

void AdListeners::Add(AdListener& listener) {
  // Adding a listener twice keeps one entry, so it hears each event once.
  if (!IsRegistered(&listener)) listeners_.push_back(&listener);
}

void AdListeners::Remove(AdListener& listener) { std::erase(listeners_, &listener); }

bool AdListeners::IsRegistered(const AdListener* listener) const {
  return std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end();
}

void AdListeners::QueueReady(std::string placement) {
  events_.push_back([placement = std::move(placement)](AdListener& l) { l.OnAdReady(placement); });
}

void AdListeners::QueueStarted(std::string placement) {
  events_.push_back([placement = std::move(placement)](AdListener& l) { l.OnAdStarted(placement); });
}

void AdListeners::QueueFinished(std::string placement, AdShowResult result) {
  events_.push_back(
      [placement = std::move(placement), result](AdListener& l) { l.OnAdFinished(placement, result); });
}

void AdListeners::QueueError(std::string message) {
  events_.push_back([message = std::move(message)](AdListener& l) { l.OnAdError(message); });
}

void AdListeners::Deliver() {
  std::deque<Event> due;
  // Taking the whole queue lets callbacks append new events without invalidating the loop.
  due.swap(events_);
  for (const Event& event : due) {
    // A callback may add or remove listeners: walk a copy and skip those removed on the way.
    const std::vector<AdListener*> snapshot = listeners_;
    for (AdListener* listener : snapshot) {
      if (IsRegistered(listener)) event(*listener);
    }
  }
}

}  // namespace brisk::platform
