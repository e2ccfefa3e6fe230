#pragma once
// The app-wide event that carries every failure text of the local database. Screens that use the
// database subscribe while they are active and write each message to the log. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace brisk::platform {
class Logger;
}

namespace brisk::app {

class DatabaseErrorEvent {
 public:
  using Handler = std::function<void(const std::string& message)>;

  // Keeps a handler subscribed for as long as it lives; reset or destroy it to unsubscribe.
  class Subscription {
   public:
    Subscription() = default;
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    ~Subscription() { Reset(); }
    // Unsubscribes now; harmless when not subscribed.
    void Reset();
    bool IsActive() const { return event_ != nullptr; }

   private:
    friend class DatabaseErrorEvent;
    Subscription(DatabaseErrorEvent* event, std::uint64_t id) : event_(event), id_(id) {}
    DatabaseErrorEvent* event_ = nullptr;
    std::uint64_t id_ = 0;
  };

  DatabaseErrorEvent() = default;
  DatabaseErrorEvent(const DatabaseErrorEvent&) = delete;
  DatabaseErrorEvent& operator=(const DatabaseErrorEvent&) = delete;

  // Adds `handler`; the event must outlive the returned subscription.
  [[nodiscard]] Subscription Subscribe(Handler handler);
  // Calls every handler subscribed at this moment, oldest first.
  void Raise(const std::string& message) const;
  std::size_t SubscriberCount() const { return handlers_.size(); }

 private:
  std::map<std::uint64_t, Handler> handlers_;
  std::uint64_t nextId_ = 1;
};

// The one event of the app, which the shared database raises.
DatabaseErrorEvent& DatabaseErrors();

// Subscribes to DatabaseErrors() a handler that writes each failure text to `log` as a log line,
// as every screen that uses the database does while it is active. `log` outlives the subscription.
[[nodiscard]] DatabaseErrorEvent::Subscription LogDatabaseErrors(platform::Logger& log);

}  // namespace brisk::app
