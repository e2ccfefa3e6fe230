/*
 * Queues events under a lock for the connection thread, which is woken when an empty queue gains
 * an event or the feed closes. TakeInto drains the backlog before the queue, one page per call.
 */
#include "server/http/EventFeed.h"

#include <utility>

namespace brisk::server {

bool EventFeed::Push(EventText event) {
  std::lock_guard lock(mutex_);
  if (ending_ != Ending::Open) return false;
  // With 16000 bytes queued, a 500-byte event would make 16500, over the 16384 limit, so the feed
  // closes.
  if (queuedBytes_ + event->size() > kMaxQueuedEventBytes) {
    CloseLocked(Ending::FellBehind);
    return false;
  }
  // A queue that holds events has a wake-up on its way already.
  const bool wake = events_.empty();
  queuedBytes_ += event->size();
  events_.push_back(std::move(event));
  if (wake && waker_) waker_();
  return true;
}

void EventFeed::SetBacklog(Backlog backlog) { backlog_ = std::move(backlog); }

void EventFeed::TakeInto(std::vector<EventText>& events) {
  // Runs without the lock, so pushes go on during a slow read, and Close can take the mutex
  // itself.
  if (backlog_) {
    auto page = backlog_();
    if (!page) {
      backlog_ = nullptr;
      Close();
      return;
    }
    if (!page->empty()) {
      events.insert(events.end(), std::make_move_iterator(page->begin()), std::make_move_iterator(page->end()));
      return;
    }
    backlog_ = nullptr;
  }
  std::lock_guard lock(mutex_);
  queuedBytes_ = 0;
  events.insert(events.end(), std::make_move_iterator(events_.begin()), std::make_move_iterator(events_.end()));
  events_.clear();
}

void EventFeed::SetWaker(std::function<void()> waker) {
  std::lock_guard lock(mutex_);
  waker_ = std::move(waker);
}

void EventFeed::Close() {
  std::lock_guard lock(mutex_);
  if (ending_ != Ending::Open) return;
  CloseLocked(Ending::Ended);
}

void EventFeed::CloseLocked(Ending ending) {
  ending_ = ending;
  events_ = {};
  queuedBytes_ = 0;
  // The waker is moved out first, so closing calls it once and then releases what it captured.
  if (auto waker = std::exchange(waker_, nullptr)) waker();
}

bool EventFeed::IsClosed() const { return ending_ != Ending::Open; }

EventFeed::Ending EventFeed::HowEnded() const { return ending_; }

std::string ServerSentEvent(std::string_view id, std::string_view data) {
  std::string event;
  event.reserve(id.size() + data.size() + 16);
  // The blank line ends the event, so a line break inside the data would split it.
  event.append("id: ").append(id).append("\ndata: ").append(data).append("\n\n");
  return event;
}

}  // namespace brisk::server
