#pragma once
// A thread that runs one piece of work at once and then again after every interval until it is
// stopped; stopping wakes it from its wait, so it never holds a shutdown up for an interval.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace brisk::server {

class PeriodicThread {
 public:
  // `work` runs on the thread; it must outlive Stop().
  PeriodicThread(std::function<void()> work, std::chrono::milliseconds interval);
  // Stops the thread if it runs.
  ~PeriodicThread();
  PeriodicThread(const PeriodicThread&) = delete;
  PeriodicThread& operator=(const PeriodicThread&) = delete;

  void Start();
  // Waits for a round under way to finish. Safe to call twice.
  void Stop();

 private:
  void Run();

  std::function<void()> work_;
  std::chrono::milliseconds interval_;
  std::mutex mutex_;
  std::condition_variable stopped_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace brisk::server
