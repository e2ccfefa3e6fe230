#pragma once
// The events of one open server-sent-events stream, handed from any thread to the connection
// that writes them. The connection installs a waker that is called (on the pushing thread) when
// events arrive or the feed closes. The queue is bounded: a reader that falls that far behind is
// closed rather than held in memory, and reconnects. Pushers drop a closed feed. A feed may start
// with a backlog of older events, read a page at a time as the socket drains, before what was
// pushed. Events are shared, immutable texts: one notification to many feeds is held once.

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace brisk::server {

// The most event text one feed holds for a reader that has not taken it yet.
inline constexpr std::size_t kMaxQueuedEventBytes = 16 * 1024;

// One event's wire text (its "id:" and "data:" lines and the blank line), shared by the feeds it
// goes to.
using EventText = std::shared_ptr<const std::string>;

class EventFeed {
 public:
  enum class Ending { Open, Ended, FellBehind };
  // The next page of older events' wire texts; empty once there are no more, nullopt when they
  // could not be read (the feed then ends, and the client comes back for them).
  using Backlog = std::function<std::optional<std::vector<EventText>>()>;

  // Sends `backlog`'s pages before anything pushed; set before the stream starts. It runs on the
  // thread that calls Take.
  void SetBacklog(Backlog backlog);

  // Queues one event; ignored once the feed is closed. An event that would take the queue past
  // kMaxQueuedEventBytes closes the feed instead (FellBehind). False when the feed is closed.
  bool Push(EventText event);
  // Appends the backlog's next page while it lasts, then the queued events, in order, to
  // `events`; empties the queue. Called from the one thread that writes the stream.
  void TakeInto(std::vector<EventText>& events);
  // Called when a Push finds the queue empty (the events pushed until the next Take wait for the
  // same wake-up) and on closing; replaces the one before. It runs with the feed's lock held, so
  // it must not call back into the feed.
  void SetWaker(std::function<void()> waker);
  // Ends the stream: the queue is dropped and the waker called once more, so that the connection
  // ends at once.
  void Close();
  bool IsClosed() const;
  // Why the feed closed, or Open.
  Ending HowEnded() const;

 private:
  void CloseLocked(Ending ending);

  mutable std::mutex mutex_;
  std::vector<EventText> events_;
  std::size_t queuedBytes_ = 0;
  std::function<void()> waker_;
  std::atomic<Ending> ending_ = Ending::Open;  // written with mutex_ held
  Backlog backlog_;  // touched only by SetBacklog and Take, never at once
};

// The wire text of one event with `id` and the one-line `data`.
std::string ServerSentEvent(std::string_view id, std::string_view data);

}  // namespace brisk::server
