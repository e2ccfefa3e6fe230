#pragma once
// The thread a step source takes its readings on, with the lock it shares with the source and a
// stop that cuts the thread's waits short. The body checks Stopping() under the lock, and waits
// only through Wait / WaitUntil, so that Stop() ends it at once.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace brisk::platform::detail {

class SourceThread {
 public:
  using Clock = std::chrono::steady_clock;
  using Lock = std::unique_lock<std::mutex>;

  SourceThread() = default;
  ~SourceThread() { Stop(); }
  SourceThread(const SourceThread&) = delete;
  SourceThread& operator=(const SourceThread&) = delete;

  // Runs `body` on a new thread, after stopping the one before.
  void Start(std::function<void()> body) {
    Stop();
    {
      std::lock_guard lock(mutex_);
      stopping_ = false;
    }
    thread_ = std::thread(std::move(body));
  }
  // Asks the thread to end, wakes it and waits for it; does nothing when none runs.
  void Stop() {
    if (!thread_.joinable()) return;
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

  // The lock over Stopping() and whatever the source shares with its thread.
  std::mutex& Mutex() { return mutex_; }
  // True once Stop() was asked; read under Mutex().
  bool Stopping() const { return stopping_; }
  // Wakes a waiting thread, after what its condition reads was changed under Mutex().
  void Notify() { wake_.notify_all(); }

  // Under `lock`: waits until `ready()` holds or Stop() is asked.
  template <class Ready>
  void Wait(Lock& lock, Ready ready) {
    wake_.wait(lock, [&] { return stopping_ || ready(); });
  }
  // Under `lock`: waits until `deadline`, `ready()` or Stop(), whichever comes first.
  template <class Ready>
  void WaitUntil(Lock& lock, Clock::time_point deadline, Ready ready) {
    wake_.wait_until(lock, deadline, [&] { return stopping_ || ready(); });
  }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace brisk::platform::detail
