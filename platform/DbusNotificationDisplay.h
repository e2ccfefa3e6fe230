#pragma once
// Desktop notifications through the freedesktop notification service on the session bus
// (org.freedesktop.Notifications), spoken with libdbus directly. Each notification carries a
// default action, so clicking it reports the notification opened. Without a session bus, or with
// no notification service on it, the display is not available and the app shows notifications
// itself.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/PushService.h"

struct DBusConnection;
struct DBusMessage;

namespace brisk::platform {

class Logger;

class DbusNotificationDisplay : public NotificationDisplay {
 public:
  // Connects to the bus at `busAddress`, or the session bus when empty (DBUS_SESSION_BUS_ADDRESS).
  // `appName` is the sender's name the desktop shows; `log` must outlive the display.
  DbusNotificationDisplay(std::string appName, Logger& log, std::string busAddress = {});
  ~DbusNotificationDisplay() override;
  DbusNotificationDisplay(const DbusNotificationDisplay&) = delete;
  DbusNotificationDisplay& operator=(const DbusNotificationDisplay&) = delete;

  // True when connected and a notification service owns its name (checked once, then after each
  // failed Show).
  bool Available() override;
  bool Show(const PushNotification& notification) override;
  std::vector<std::string> TakeOpened() override;
  // Reads the bus without blocking: the answers to Show and the service's action signals.
  void Pump() override;

 private:
  void OnMessage(DBusMessage* message);

  std::string appName_;
  Logger& log_;
  DBusConnection* connection_ = nullptr;
  std::optional<bool> serviceThere_;
  // Notify calls waiting for their id, by call serial, and shown ones by the service's id.
  std::map<std::uint32_t, std::string> pendingBySerial_;
  std::map<std::uint32_t, std::string> shownById_;
  std::vector<std::string> opened_;
};

}  // namespace brisk::platform
