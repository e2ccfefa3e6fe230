/*
 * Delivers each database failure text to the subscribed handlers. Subscribing stores the handler
 * under a fresh id and returns a move-only token; resetting or destroying the token erases that
 * id.
 */
#include "app/core/DatabaseErrorEvent.h"

#include <utility>
#include <vector>

#include "platform/Log.h"

namespace brisk::app {

DatabaseErrorEvent::Subscription::Subscription(Subscription&& other) noexcept
    : event_(std::exchange(other.event_, nullptr)), id_(other.id_) {}

DatabaseErrorEvent::Subscription& DatabaseErrorEvent::Subscription::operator=(Subscription&& other) noexcept {
  if (this != &other) {
    // Removes the handler this token held before; overwriting the id alone would leave it
    // subscribed with no way to remove it.
    Reset();
    event_ = std::exchange(other.event_, nullptr);
    id_ = other.id_;
  }
  return *this;
}

void DatabaseErrorEvent::Subscription::Reset() {
  if (event_ != nullptr) event_->handlers_.erase(id_);
  event_ = nullptr;
}

DatabaseErrorEvent::Subscription DatabaseErrorEvent::Subscribe(Handler handler) {
  const std::uint64_t id = nextId_++;
  handlers_.emplace(id, std::move(handler));
  return Subscription(this, id);
}

void DatabaseErrorEvent::Raise(const std::string& message) const {
  // A handler may subscribe or unsubscribe while the event runs; it works on the list as it was.
  std::vector<Handler> handlers;
  handlers.reserve(handlers_.size());
  // Ids only grow and the map is ordered by them, so the oldest comes first. A handler
  // unsubscribed by an earlier one in this round is still called.
  for (const auto& [id, handler] : handlers_) handlers.push_back(handler);
  for (const Handler& handler : handlers) handler(message);
}

DatabaseErrorEvent& DatabaseErrors() {
  static DatabaseErrorEvent event;
  return event;
}

DatabaseErrorEvent::Subscription LogDatabaseErrors(platform::Logger& log) {
  return DatabaseErrors().Subscribe([&log](const std::string& message) { log.Log(message); });
}

}  // namespace brisk::app
