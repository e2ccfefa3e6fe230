/*
 * Shows notifications by sending Notify calls on a private D-Bus connection and learns what became
 * of them from messages read later. Show files the notification's id under the call's serial; when
 * Pump finds the reply, OnMessage moves it under the id the service assigned, and an action signal
 * with that id puts it in the opened list for TakeOpened. Pump therefore has to run regularly, or
 * neither refusals nor clicks are noticed. The answer to whether a service exists is cached and
 * shared by Available and Show.
 */
#include "platform/DbusNotificationDisplay.h"

#include <dbus/dbus.h>

#include <utility>

#include "platform/Log.h"

namespace brisk::platform {
namespace {

constexpr char kService[] = "org.freedesktop.Notifications";
constexpr char kPath[] = "/org/freedesktop/Notifications";
constexpr char kInterface[] = "org.freedesktop.Notifications";
constexpr char kDefaultAction[] = "default";
// Shown notifications remembered for their action signals.
constexpr std::size_t kShownKept = 64;

// Returns a registered connection, or null with the reason in `error`. The connection is private
// in both branches, so the caller owns it and must close it before the last unref; libdbus does
// not allow closing a shared one.
DBusConnection* Connect(const std::string& address, std::string& error) {
  DBusError err;
  dbus_error_init(&err);
  DBusConnection* connection = nullptr;
  if (address.empty()) {
    connection = dbus_bus_get_private(DBUS_BUS_SESSION, &err);
  } else {
    connection = dbus_connection_open_private(address.c_str(), &err);
    // Opening by address does not register with the bus, unlike dbus_bus_get_private, and the bus
    // accepts no other calls before that. A connection that fails here is closed and released, so
    // null is the one failure value.
    if (connection != nullptr && !dbus_bus_register(connection, &err)) {
      dbus_connection_close(connection);
      dbus_connection_unref(connection);
      connection = nullptr;
    }
  }
  if (dbus_error_is_set(&err)) {
    // The text belongs to `err`, so it is copied before the error is freed.
    error = err.message;
    dbus_error_free(&err);
  }
  // libdbus by default ends the process when a connection from dbus_bus_get_private is
  // disconnected; losing the bus must not take the app down.
  if (connection != nullptr) dbus_connection_set_exit_on_disconnect(connection, false);
  return connection;
}

}  // namespace

DbusNotificationDisplay::DbusNotificationDisplay(std::string appName, Logger& log, std::string busAddress)
    : appName_(std::move(appName)), log_(log) {
  std::string error;
  connection_ = Connect(busAddress, error);
  if (connection_ == nullptr) {
    log_.Log("No session bus for desktop notifications (" + error + "); they show inside the app");
    // Settles the answer for good: Available returns the cached false without logging a second
    // line, and Show stops there before it can use the null connection.
    serviceThere_ = false;
    return;
  }
  DBusError err;
  dbus_error_init(&err);
  // The bus delivers broadcast signals just to connections with a matching rule. Passing `err`
  // makes this call wait for the bus's answer. A failure leaves the connection in use for Notify
  // calls.
  dbus_bus_add_match(connection_, "type='signal',interface='org.freedesktop.Notifications'", &err);
  if (dbus_error_is_set(&err)) dbus_error_free(&err);
}

DbusNotificationDisplay::~DbusNotificationDisplay() {
  if (connection_ == nullptr) return;
  dbus_connection_close(connection_);
  dbus_connection_unref(connection_);
}

bool DbusNotificationDisplay::Available() {
  // An empty optional means not asked yet. The question below is a blocking round trip to the bus,
  // so its answer is kept until a failed send in Show resets it.
  if (serviceThere_) return *serviceThere_;
  if (connection_ == nullptr) return false;
  DBusError err;
  dbus_error_init(&err);
  serviceThere_ = dbus_bus_name_has_owner(connection_, kService, &err);
  if (dbus_error_is_set(&err)) {
    serviceThere_ = false;
    dbus_error_free(&err);
  }
  if (!*serviceThere_) log_.Log("No desktop notification service on the session bus; notifications show inside the app");
  return *serviceThere_;
}

// True means the call was handed to the bus, not that the service accepted it; a refusal surfaces
// later in OnMessage as a log warning.
bool DbusNotificationDisplay::Show(const PushNotification& notification) {
  if (!Available()) return false;
  DBusMessage* call = dbus_message_new_method_call(kService, kPath, kInterface, "Notify");
  if (call == nullptr) return false;
  const char* appName = appName_.c_str();
  const dbus_uint32_t replacesId = 0;
  const char* icon = "";
  const char* summary = notification.title.c_str();
  const char* body = notification.body.c_str();
  const dbus_int32_t expireTimeout = -1;  // the service's default

  DBusMessageIter args;
  DBusMessageIter array;
  // The appended types and their order form the signature of Notify, susssasa{sv}i, so no argument
  // can be left out or moved. Basic values are passed by address, strings as the address of a char
  // pointer, hence the named locals.
  dbus_message_iter_init_append(call, &args);
  dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &appName);
  dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replacesId);
  dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &icon);
  dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &summary);
  dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &body);
  // Actions are a flat list of strings in pairs, key then label; here the single pair "default",
  // "Open".
  dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &array);
  const char* actionKey = kDefaultAction;
  const char* actionLabel = "Open";
  dbus_message_iter_append_basic(&array, DBUS_TYPE_STRING, &actionKey);
  dbus_message_iter_append_basic(&array, DBUS_TYPE_STRING, &actionLabel);
  dbus_message_iter_close_container(&args, &array);
  // The hints are empty, but the container still has to be there for the signature to match.
  dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &array);
  dbus_message_iter_close_container(&args, &array);
  dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &expireTimeout);

  dbus_uint32_t serial = 0;
  const bool sent = dbus_connection_send(connection_, call, &serial);
  // The connection keeps its own reference to a queued message, so ours is released whether or not
  // the send worked.
  dbus_message_unref(call);
  if (!sent) {
    serviceThere_.reset();
    return false;
  }
  dbus_connection_flush(connection_);
  // The reply cannot be missed by filing the serial after the flush, because replies are handled
  // in Pump and not while sending.
  pendingBySerial_[serial] = notification.id;
  return true;
}

std::vector<std::string> DbusNotificationDisplay::TakeOpened() { return std::exchange(opened_, {}); }

void DbusNotificationDisplay::Pump() {
  if (connection_ == nullptr) return;
  // A zero timeout keeps this from waiting. It moves bytes between socket and queues without
  // dispatching; the loop below then empties the incoming queue, releasing each message it pops.
  dbus_connection_read_write(connection_, 0);
  while (DBusMessage* message = dbus_connection_pop_message(connection_)) {
    OnMessage(message);
    dbus_message_unref(message);
  }
}

void DbusNotificationDisplay::OnMessage(DBusMessage* message) {
  const int type = dbus_message_get_type(message);
  if (type == DBUS_MESSAGE_TYPE_METHOD_RETURN || type == DBUS_MESSAGE_TYPE_ERROR) {
    const auto pending = pendingBySerial_.find(dbus_message_get_reply_serial(message));
    // Replies whose serial was not filed by Show are ignored.
    if (pending == pendingBySerial_.end()) return;
    dbus_uint32_t id = 0;
    if (type == DBUS_MESSAGE_TYPE_METHOD_RETURN &&
        dbus_message_get_args(message, nullptr, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID)) {
      // The map is ordered by id, so at 64 entries the lowest id goes: with 1 to 64 held, the
      // reply carrying 65 drops 1, and a later click on 1 is no longer reported.
      if (shownById_.size() >= kShownKept) shownById_.erase(shownById_.begin());
      shownById_[id] = pending->second;
    } else {
      log_.Warning("The desktop notification service refused a notification");
    }
    pendingBySerial_.erase(pending);
    return;
  }
  if (dbus_message_is_signal(message, kInterface, "ActionInvoked")) {
    dbus_uint32_t id = 0;
    const char* action = nullptr;
    if (!dbus_message_get_args(message, nullptr, DBUS_TYPE_UINT32, &id, DBUS_TYPE_STRING, &action, DBUS_TYPE_INVALID)) {
      return;
    }
    const auto shown = shownById_.find(id);
    // The action key is not compared, since Show offers just one. The entry stays until the
    // service reports the notification closed, so a repeated signal reports it again.
    if (shown != shownById_.end()) opened_.push_back(shown->second);
  } else if (dbus_message_is_signal(message, kInterface, "NotificationClosed")) {
    dbus_uint32_t id = 0;
    if (dbus_message_get_args(message, nullptr, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID)) shownById_.erase(id);
  }
}

}  // namespace brisk::platform
