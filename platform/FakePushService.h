#pragma once
// Test doubles for the push service's two sides: a channel the test feeds, and a display that
// records what it was asked to show.

#include <string>
#include <utility>
#include <vector>

#include "platform/PushService.h"

namespace brisk::platform {

class FakePushChannel : public PushChannel {
 public:
  void Subscribe(const Subscriber& subscriber) override { subscriptions.push_back(subscriber); }
  std::vector<PushNotification> TakeArrived() override { return std::exchange(incoming, {}); }
  bool IsOpen() const override { return open; }

  // What the test sends: handed over at the service's next Pump.
  std::vector<PushNotification> incoming;
  std::vector<Subscriber> subscriptions;
  bool open = false;
};

class FakeNotificationDisplay : public NotificationDisplay {
 public:
  bool Available() override { return available; }
  bool Show(const PushNotification& notification) override {
    shown.push_back(notification);
    return available;
  }
  std::vector<std::string> TakeOpened() override { return std::exchange(opened, {}); }

  bool available = true;
  std::vector<PushNotification> shown;
  // Ids the test marks opened: reported at the service's next Pump.
  std::vector<std::string> opened;
};

}  // namespace brisk::platform
