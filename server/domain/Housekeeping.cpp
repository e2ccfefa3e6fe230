#include "server/domain/Housekeeping.h"

#include <string>

#include "server/store/Store.h"

namespace brisk::server {

Housekeeping::Housekeeping(Store& store, const Clock& clock, ProblemLog log, std::chrono::milliseconds interval)
    : store_(store), clock_(clock), log_(std::move(log)), interval_(interval) {}

Housekeeping::~Housekeeping() { Stop(); }

void Housekeeping::Start() {
  std::lock_guard lock(mutex_);
  stop_ = false;
  thread_ = std::thread([this] { Run(); });
}

void Housekeeping::Stop() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  stopped_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void Housekeeping::RunOnce() {
  constexpr std::int64_t kDay = 24 * 60 * 60;
  const auto pruned = store_.PruneRequestAnswers(clock_.Now() - kRequestAnswerDays * kDay);
  if (!pruned) log_("request answers were not pruned: " + pruned.ErrorText());
}

void Housekeeping::Run() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    lock.unlock();
    RunOnce();
    lock.lock();
    stopped_.wait_for(lock, interval_, [this] { return stop_; });
  }
}

}  // namespace brisk::server
