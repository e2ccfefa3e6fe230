/*
 * Runs the work on its own thread, first at once and then after each interval, with the mutex
 * guarding the stop flag.
 */
#include "server/domain/PeriodicThread.h"

#include <utility>

namespace brisk::server {

PeriodicThread::PeriodicThread(std::function<void()> work, std::chrono::milliseconds interval)
    : work_(std::move(work)), interval_(interval) {}

PeriodicThread::~PeriodicThread() { Stop(); }

void PeriodicThread::Start() {
  std::lock_guard lock(mutex_);
  stop_ = false;
  // Stop must come before another Start: assigning over a joinable std::thread ends the process.
  thread_ = std::thread([this] { Run(); });
}

void PeriodicThread::Stop() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  stopped_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void PeriodicThread::Run() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    // The work runs unlocked, so Stop can set the flag during a round.
    lock.unlock();
    work_();
    lock.lock();
    stopped_.wait_for(lock, interval_, [this] { return stop_; });
  }
}

}  // namespace brisk::server
