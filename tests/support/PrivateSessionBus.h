#pragma once
// A session bus of the test's own (a dbus-daemon started for it and stopped with it), and a small
// notification service on it that records every Notify call and can report a notification opened,
// as a desktop's notification daemon would.

#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct DBusConnection;

namespace brisk::test {

class PrivateSessionBus {
 public:
  // Starts `dbus-daemon --session` on a private address; Address() is empty when it failed.
  PrivateSessionBus();
  // Stops the daemon.
  ~PrivateSessionBus();
  PrivateSessionBus(const PrivateSessionBus&) = delete;
  PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

  const std::string& Address() const { return address_; }

 private:
  std::string address_;
  int pid_ = 0;
};

struct RecordedNotify {
  std::uint32_t id = 0;
  std::string appName, summary, body;
  std::vector<std::string> actions;
};

class RecordingNotificationServer {
 public:
  // Owns the name org.freedesktop.Notifications on the bus at `address` and answers on a thread.
  explicit RecordingNotificationServer(const std::string& address);
  ~RecordingNotificationServer();
  RecordingNotificationServer(const RecordingNotificationServer&) = delete;
  RecordingNotificationServer& operator=(const RecordingNotificationServer&) = delete;

  bool Ready() const { return connection_ != nullptr; }
  std::vector<RecordedNotify> Calls();
  // Emits ActionInvoked(id, "default"), as when the player clicks the notification.
  void Click(std::uint32_t id);

 private:
  void Serve();
  DBusConnection* connection_ = nullptr;
  std::mutex mutex_;
  std::vector<RecordedNotify> calls_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace brisk::test
