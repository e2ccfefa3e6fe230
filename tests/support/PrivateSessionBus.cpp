#include "support/PrivateSessionBus.h"

#include <dbus/dbus.h>
#include <signal.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <sstream>

namespace brisk::test {

PrivateSessionBus::PrivateSessionBus() {
  // Both values are printed to the pipe, address first, and the reads below rely on that order.
  // The daemon forks away from the shell that popen starts, so its printed pid is the only handle
  // for stopping it.
  FILE* out = ::popen("dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null", "r");
  if (out == nullptr) return;
  std::array<char, 512> line{};
  std::string address, pid;
  if (std::fgets(line.data(), line.size(), out) != nullptr) address = line.data();
  if (std::fgets(line.data(), line.size(), out) != nullptr) pid = line.data();
  ::pclose(out);
  while (!address.empty() && (address.back() == '\n' || address.back() == '\r')) address.pop_back();
  // Without both lines, for example when dbus-daemon is not installed, address_ and pid_ are left
  // unassigned.
  if (address.empty() || pid.empty()) return;
  address_ = address;
  // stoi stops at the newline, so the pid needs no trimming.
  pid_ = std::stoi(pid);
}

PrivateSessionBus::~PrivateSessionBus() {
  // The guard matters because kill with zero or a negative pid would signal whole process groups.
  if (pid_ > 0) ::kill(pid_, SIGTERM);
}

RecordingNotificationServer::RecordingNotificationServer(const std::string& address) {
  DBusError err;
  dbus_error_init(&err);
  // A private connection is not shared with other libdbus users in the process. It must be closed
  // explicitly before its last reference is dropped.
  DBusConnection* connection = dbus_connection_open_private(address.c_str(), &err);
  // Without queueing, a name that already has an owner counts as a failure instead of a wait. Any
  // failure here ends without a thread.
  if (connection == nullptr || !dbus_bus_register(connection, &err) ||
      dbus_bus_request_name(connection, "org.freedesktop.Notifications", DBUS_NAME_FLAG_DO_NOT_QUEUE, &err) !=
          DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
    if (dbus_error_is_set(&err)) dbus_error_free(&err);
    if (connection != nullptr) {
      dbus_connection_close(connection);
      dbus_connection_unref(connection);
    }
    return;
  }
  // Otherwise libdbus could end the whole test process when the daemon goes away.
  dbus_connection_set_exit_on_disconnect(connection, false);
  connection_ = connection;
  thread_ = std::thread([this] { Serve(); });
}

RecordingNotificationServer::~RecordingNotificationServer() {
  if (connection_ == nullptr) return;
  {
    // The lock is released before the join: Serve takes the same mutex on every pass, so joining
    // while holding it would never finish. The connection is closed only once the thread is gone.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  thread_.join();
  dbus_connection_close(connection_);
  dbus_connection_unref(connection_);
}

std::vector<RecordedNotify> RecordingNotificationServer::Calls() {
  std::lock_guard lock(mutex_);
  return calls_;
}

void RecordingNotificationServer::Click(std::uint32_t id) {
  std::lock_guard lock(mutex_);
  DBusMessage* signal =
      dbus_message_new_signal("/org/freedesktop/Notifications", "org.freedesktop.Notifications", "ActionInvoked");
  // "default" is the action key that stands for a click on the notification itself.
  const char* action = "default";
  dbus_message_append_args(signal, DBUS_TYPE_UINT32, &id, DBUS_TYPE_STRING, &action, DBUS_TYPE_INVALID);
  dbus_connection_send(connection_, signal, nullptr);
  dbus_connection_flush(connection_);
  dbus_message_unref(signal);
}

void RecordingNotificationServer::Serve() {
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (stop_) return;
      // A zero timeout returns at once, so the mutex is never held while waiting for traffic.
      dbus_connection_read_write(connection_, 0);
      while (DBusMessage* message = dbus_connection_pop_message(connection_)) {
        if (dbus_message_is_method_call(message, "org.freedesktop.Notifications", "Notify")) {
          RecordedNotify call;
          // Ids start at 1 and follow the order of arrival, so the call at index 0 of Calls() has
          // id 1.
          call.id = static_cast<std::uint32_t>(calls_.size() + 1);
          DBusMessageIter args;
          dbus_message_iter_init(message, &args);
          const char* text = nullptr;
          // Arguments are read in Notify's fixed order. The pointer refers to memory inside the
          // message, so each text is copied before the message is released.
          dbus_message_iter_get_basic(&args, &text);
          call.appName = text;
          dbus_message_iter_next(&args);  // replaces_id
          dbus_message_iter_next(&args);  // app_icon
          dbus_message_iter_next(&args);
          dbus_message_iter_get_basic(&args, &text);
          call.summary = text;
          dbus_message_iter_next(&args);
          dbus_message_iter_get_basic(&args, &text);
          call.body = text;
          dbus_message_iter_next(&args);
          DBusMessageIter actions;
          dbus_message_iter_recurse(&args, &actions);
          // The array alternates keys and labels, and both are kept in one flat list, such as
          // "default" then "Open".
          while (dbus_message_iter_get_arg_type(&actions) == DBUS_TYPE_STRING) {
            dbus_message_iter_get_basic(&actions, &text);
            call.actions.emplace_back(text);
            dbus_message_iter_next(&actions);
          }
          DBusMessage* reply = dbus_message_new_method_return(message);
          dbus_message_append_args(reply, DBUS_TYPE_UINT32, &call.id, DBUS_TYPE_INVALID);
          dbus_connection_send(connection_, reply, nullptr);
          dbus_message_unref(reply);
          calls_.push_back(std::move(call));
        }
        dbus_message_unref(message);
      }
      dbus_connection_flush(connection_);
    }
    // Sleeping outside the lock gives Calls, Click and the destructor their chance to take it.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace brisk::test
