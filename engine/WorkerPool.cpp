#include "engine/WorkerPool.h"

#include <algorithm>

namespace brisk::engine {

namespace {
constexpr std::size_t kMaxDefaultThreads = 4;
}

WorkerPool::WorkerPool(std::size_t threads) : threadCount_(threads) {
  if (threadCount_ == 0) {
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    threadCount_ = std::clamp<std::size_t>(cores - 1, 1, kMaxDefaultThreads);
  }
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    pending_ -= queue_.size();
    queue_.clear();
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void WorkerPool::Submit(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
    ++pending_;
    // Threads start on demand (most screens never run a background job), whenever no idle one
    // can take the new work: a long hash must not hold up a picture behind it.
    if (threads_.size() < threadCount_ && idle_ < queue_.size()) threads_.emplace_back([this] { RunWorker(); });
  }
  wake_.notify_one();
}

void WorkerPool::RunWorker() {
  for (;;) {
    std::function<void()> work;
    {
      std::unique_lock lock(mutex_);
      ++idle_;
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      --idle_;
      if (stopping_) break;
      work = std::move(queue_.front());
      queue_.pop_front();
    }
    work();
    --pending_;
    if (onWorkDone_) onWorkDone_();
  }
  if (onThreadEnd_) onThreadEnd_();
}

}  // namespace brisk::engine
