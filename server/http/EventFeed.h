#pragma once
// The events of one open server-sent-events stream, handed from any thread to the connection
// that writes them. The connection installs a waker that is called (on the pushing thread) when
// events arrive; it closes the feed when the stream ends, and pushers then drop it.

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace brisk::server {

class EventFeed {
 public:
  // Queues one event's wire text (its "id:" and "data:" lines and the blank line); ignored once
  // the feed is closed.
  void Push(std::string event);
  // The queued events, in order; empties the queue.
  std::vector<std::string> Take();
  // Called after each Push; replaces the one before.
  void SetWaker(std::function<void()> waker);
  void Close();
  bool IsClosed() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> events_;
  std::function<void()> waker_;
  bool closed_ = false;
};

// The wire text of one event with `id` and the one-line `data`.
std::string ServerSentEvent(std::string_view id, std::string_view data);

}  // namespace brisk::server
