#include "server/http/EventFeed.h"

#include <utility>

namespace brisk::server {

void EventFeed::Push(std::string event) {
  std::function<void()> waker;
  {
    std::lock_guard lock(mutex_);
    if (ending_ != Ending::Open) return;
    if (queuedBytes_ + event.size() > kMaxQueuedEventBytes) {
      CloseLocked(Ending::FellBehind, waker);
    } else {
      queuedBytes_ += event.size();
      events_.push_back(std::move(event));
      waker = waker_;
    }
  }
  if (waker) waker();
}

void EventFeed::SetBacklog(Backlog backlog) { backlog_ = std::move(backlog); }

std::vector<std::string> EventFeed::Take() {
  if (backlog_) {
    auto page = backlog_();
    if (!page) {
      backlog_ = nullptr;
      Close();
      return {};
    }
    if (!page->empty()) return std::move(*page);
    backlog_ = nullptr;
  }
  std::lock_guard lock(mutex_);
  queuedBytes_ = 0;
  return std::exchange(events_, {});
}

void EventFeed::SetWaker(std::function<void()> waker) {
  std::lock_guard lock(mutex_);
  waker_ = std::move(waker);
}

void EventFeed::Close() {
  std::function<void()> waker;
  {
    std::lock_guard lock(mutex_);
    if (ending_ != Ending::Open) return;
    CloseLocked(Ending::Ended, waker);
  }
  if (waker) waker();
}

void EventFeed::CloseLocked(Ending ending, std::function<void()>& wakerOut) {
  ending_ = ending;
  events_.clear();
  queuedBytes_ = 0;
  wakerOut = std::exchange(waker_, nullptr);
}

bool EventFeed::IsClosed() const {
  std::lock_guard lock(mutex_);
  return ending_ != Ending::Open;
}

EventFeed::Ending EventFeed::HowEnded() const {
  std::lock_guard lock(mutex_);
  return ending_;
}

std::string ServerSentEvent(std::string_view id, std::string_view data) {
  std::string event;
  event.reserve(id.size() + data.size() + 16);
  event.append("id: ").append(id).append("\ndata: ").append(data).append("\n\n");
  return event;
}

}  // namespace brisk::server
