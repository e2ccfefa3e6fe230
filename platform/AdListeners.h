#pragma once
// The listener list of an ad service and its queue of callbacks: a service queues each event as
// it happens and Deliver(), called from its Pump() on the main loop, hands every queued event to
// every listener registered at that moment. A listener removed during delivery gets no more.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/AdService.h"

namespace brisk::platform {

class AdListeners {
 public:
  void Add(AdListener& listener);
  void Remove(AdListener& listener);
  bool Empty() const { return listeners_.empty(); }

  void QueueReady(std::string placement);
  void QueueStarted(std::string placement);
  void QueueFinished(std::string placement, AdShowResult result);
  void QueueError(std::string message);

  // Hands the queued events, in order, to the listeners; events queued meanwhile wait for the
  // next call.
  void Deliver();

 private:
  using Event = std::function<void(AdListener&)>;
  bool IsRegistered(const AdListener* listener) const;

  std::vector<AdListener*> listeners_;
  std::deque<Event> events_;
};

}  // namespace brisk::platform
