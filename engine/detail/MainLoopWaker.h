#pragma once
// Lets other threads wake the main loop while it waits inside a frame's work budget: the HTTP
// worker when a transfer finished, the worker pool when a job did. A wake that comes between
// reading the generation and waiting is not lost.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace brisk::engine::detail {

class MainLoopWaker {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;

  // Any thread.
  void Wake() {
    {
      std::lock_guard lock(mutex_);
      ++generation_;
    }
    changed_.notify_all();
  }
  std::uint64_t Generation() {
    std::lock_guard lock(mutex_);
    return generation_;
  }
  // Main loop: waits until a wake after `seen`, or `deadline`.
  void WaitPast(std::uint64_t seen, TimePoint deadline) {
    std::unique_lock lock(mutex_);
    changed_.wait_until(lock, deadline, [&] { return generation_ != seen; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::uint64_t generation_ = 0;
};

}  // namespace brisk::engine::detail
