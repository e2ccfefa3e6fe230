#pragma once
// The event streams of one network thread that have events to write, gathered from the threads
// that push them: a notification fanned out to thousands of streams wakes each network thread
// once, which then writes every stream woken since, instead of a wake-up per stream.

#include <utility>  // before Asio: Boost 1.74 needs it with C++20

#include <boost/asio/io_context.hpp>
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

 private:
  void WriteWoken();  // on the network thread

  boost::asio::io_context& io_;
  std::mutex mutex_;
  std::vector<std::weak_ptr<StreamWriter>> woken_;  // with mutex_ held
  bool posted_ = false;                             // a WriteWoken is on its way; with mutex_ held
  std::vector<std::weak_ptr<StreamWriter>> writing_;  // the network thread's, kept for its room
};

}  // namespace brisk::server
