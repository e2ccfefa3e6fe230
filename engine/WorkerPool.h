#pragma once
// A small pool of worker threads for background jobs (password hashing, picture decoding). Work is
// taken in the order it was given. The pool's threads start with the first job.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace brisk::engine {

class WorkerPool {
 public:
  // `threads` 0 picks one less than the machine's cores, at least 1 and at most 4.
  explicit WorkerPool(std::size_t threads = 0);
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;
  // Drops work not yet begun and waits for the work under way.
  ~WorkerPool();

  // Queues `work` to run on a worker thread. It must touch no state of the main loop.
  void Submit(std::function<void()> work);
  std::size_t ThreadCount() const { return threadCount_; }
  // Work given and not yet finished (queued or running).
  std::size_t Pending() const { return pending_.load(std::memory_order_acquire); }
  // Called on the worker thread after each piece of work (the main loop's wake); set it before
  // the first Submit.
  void SetOnWorkDone(std::function<void()> onDone) { onWorkDone_ = std::move(onDone); }
  // Called on each worker thread as it ends (a library's per-thread state that only the thread
  // itself can free); set it before the first Submit.
  void SetOnThreadEnd(std::function<void()> onEnd) { onThreadEnd_ = std::move(onEnd); }

 private:
  void RunWorker();

  std::size_t threadCount_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  std::vector<std::thread> threads_;
  std::size_t idle_ = 0;  // threads waiting for work; guarded by mutex_
  std::atomic<std::size_t> pending_{0};
  std::function<void()> onWorkDone_;
  std::function<void()> onThreadEnd_;
  bool stopping_ = false;
};

}  // namespace brisk::engine
