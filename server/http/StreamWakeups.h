#pragma once
// The event streams of one network thread that have events to write, gathered from the threads
// that push them: a notification fanned out to thousands of streams wakes each network thread
// once, which then writes every stream woken since, instead of a wake-up per stream. A wake-up
// of a network thread is a system call on the pushing thread and a turn of the woken thread's
// loop, so a fan-out holds them back (Gather) until a network thread has a batch of streams to
// write, or every stream has its event.

#include <utility>  // before Asio: Boost 1.74 needs it with C++20

#include <boost/asio/io_context.hpp>
#include <cstddef>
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

  // Runs `work`, holding back the wake-ups it asks for on this thread: a network thread is woken
  // once kBatch of its streams wait, or when `work` ends. Wake-ups that other threads ask for
  // meanwhile wait with them.
  static void Gather(const std::function<void()>& work);

  // Streams a network thread gets to write in one wake-up before a fan-out wakes it: it starts
  // writing while the rest are handed their events, and is not woken for each one.
  static constexpr std::size_t kBatch = 64;

 private:
  void Post();         // with posted_ set
  void PostIfHeld();   // at the end of a Gather that holds this back
  void WriteWoken();   // on the network thread

  boost::asio::io_context& io_;
  std::mutex mutex_;
  std::vector<std::weak_ptr<StreamWriter>> woken_;  // with mutex_ held
  bool posted_ = false;  // a WriteWoken is on its way, or held back; with mutex_ held
  bool held_ = false;    // posted_, but held back by a Gather; with mutex_ held
  std::vector<std::weak_ptr<StreamWriter>> writing_;  // the network thread's, kept for its room
};

}  // namespace brisk::server
