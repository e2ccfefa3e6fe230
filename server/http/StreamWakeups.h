#pragma once
// The event streams of one network thread that have events to write, gathered from the threads
// that push them: a notification fanned out to thousands of streams wakes each network thread
// once, which then writes every stream woken since, instead of a wake-up per stream. A wake-up
// of a network thread is a system call on the pushing thread and a turn of the woken thread's
// loop, so a fan-out holds them back (Gather) until every stream has its event.

#include <utility>  // before Asio: Boost 1.74 needs it with C++20

#include <boost/asio/io_context.hpp>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace brisk::server {

// A stream that writes what its feed holds, on its network thread.
class StreamWriter {
 public:
  virtual void WriteFeed() = 0;

 protected:
  ~StreamWriter() = default;
};

class StreamWakeups {
 public:
  // `io` is the network thread's, and outlives this.
  explicit StreamWakeups(boost::asio::io_context& io) : io_(io) {}
  StreamWakeups(const StreamWakeups&) = delete;
  StreamWakeups& operator=(const StreamWakeups&) = delete;

  // From any thread: `stream` writes soon on the network thread, unless it has gone by then.
  void Wake(std::weak_ptr<StreamWriter> stream);

  // Runs `work`, and wakes the network threads that the wake-ups it asks for on this thread are
  // for when it ends, each once. Wake-ups that other threads ask for meanwhile wait for it too.
  static void Gather(const std::function<void()>& work);

 private:
  void Post();        // with posted_ set
  void WriteWoken();  // on the network thread

  boost::asio::io_context& io_;
  std::mutex mutex_;
  std::vector<std::weak_ptr<StreamWriter>> woken_;  // with mutex_ held
  bool posted_ = false;                             // a WriteWoken is on its way; with mutex_ held
  std::vector<std::weak_ptr<StreamWriter>> writing_;  // the network thread's, kept for its room
};

}  // namespace brisk::server
