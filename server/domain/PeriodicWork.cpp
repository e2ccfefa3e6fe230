/*
 * Runs the work on its own thread after each interval, waiting before the first round there.
 */
#include "server/domain/PeriodicWork.h"

#include <utility>

namespace brisk::server {

PeriodicWork::PeriodicWork(std::chrono::milliseconds interval, std::function<void()> work)
    : interval_(interval), work_(std::move(work)) {}

PeriodicWork::~PeriodicWork() { Stop(); }

void PeriodicWork::Start(bool roundFirst) {
  // This round runs on the caller's thread, before the new thread exists, so the two cannot
  // overlap.
  if (roundFirst) work_();
  std::lock_guard lock(mutex_);
  stop_ = false;
  thread_ = std::thread([this] { Run(); });
}

void PeriodicWork::Stop() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  stopped_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void PeriodicWork::Run() {
  std::unique_lock lock(mutex_);
  // wait_for gives false when the interval has passed, which starts a round, and true once stop_
  // is set, which ends the loop.
  while (!stopped_.wait_for(lock, interval_, [this] { return stop_; })) {
    lock.unlock();
    work_();
    lock.lock();
  }
}

}  // namespace brisk::server
