#include "server/http/EventFeed.h"

#include <utility>

namespace brisk::server {

void EventFeed::Push(std::string event) {
  std::function<void()> waker;
  {
    std::lock_guard lock(mutex_);
    if (closed_) return;
    events_.push_back(std::move(event));
    // Copied under the lock but called after its release, so a waker may call Take without
    // deadlocking; a copy already made can still run after Close.
    waker = waker_;
  }
  if (waker) waker();
}

std::vector<std::string> EventFeed::Take() {
  std::lock_guard lock(mutex_);
  return std::exchange(events_, {});
}

void EventFeed::SetWaker(std::function<void()> waker) {
  std::lock_guard lock(mutex_);
  waker_ = std::move(waker);
}

void EventFeed::Close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
  events_.clear();
  waker_ = nullptr;
}

bool EventFeed::IsClosed() const {
  std::lock_guard lock(mutex_);
  return closed_;
}

std::string ServerSentEvent(std::string_view id, std::string_view data) {
  std::string event;
  // The fixed text takes 4 + 7 + 2 = 13 bytes, so 16 spare bytes avoid a second allocation.
  event.reserve(id.size() + data.size() + 16);
  event.append("id: ").append(id).append("\ndata: ").append(data).append("\n\n");
  return event;
}

}  // namespace brisk::server
