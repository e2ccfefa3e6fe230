#include "server/store/detail/SqliteGroupCommit.h"

#include <algorithm>
#include <iterator>

#include "server/store/detail/SqliteConnection.h"

namespace brisk::server::detail {

SqliteGroupCommit::SqliteGroupCommit(std::unique_ptr<SqliteConnection> connection, std::mutex& writing,
                                     StoreMetrics& metrics)
    : connection_(std::move(connection)), writing_(writing), metrics_(metrics), writer_([this] { Loop(); }) {}

SqliteGroupCommit::~SqliteGroupCommit() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  arrived_.notify_one();
  writer_.join();
}

Status SqliteGroupCommit::Run(Refuses refuses, Write write) {
  std::promise<Status> answer;
  auto answered = answer.get_future();
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return Error{"database: the store is closing"};
    queue_.push_back({std::move(write), refuses, std::move(answer)});
    queued_.store(queue_.size(), std::memory_order_release);
    wake = writerAsleep_ && queue_.size() == 1;
  }
  // A writer that is not asleep is running writes or watching the queue for the next one.
  if (wake) arrived_.notify_one();
  return answered.get();
}

void SqliteGroupCommit::Loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    writerAsleep_ = true;
    arrived_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    writerAsleep_ = false;
    if (queue_.empty()) return;  // stopping, and nothing left
    CommitGroup(lock);
  }
}

// Opens a transaction and runs the queued writes in it, then those that go on arriving while
// the writer waits at most kLull after running out (concurrent requests are often a few
// microseconds behind each other), for at most kGatherTime; then commits them all. Called and
// returns with `lock` held.
void SqliteGroupCommit::CommitGroup(std::unique_lock<std::mutex>& lock) {
  lock.unlock();
  const auto opened = std::chrono::steady_clock::now();
  Status groupStatus = Done{};
  {
    std::lock_guard writing(writing_);
    SqliteTransaction transaction(*connection_);
    groupStatus = transaction.Begin();
    lock.lock();
    if (!groupStatus) {
      // No transaction to run them in: the writes waiting now fail, none waits for ever.
      std::swap(group_, queue_);
      queued_.store(0, std::memory_order_relaxed);
      lock.unlock();
      Answer(group_, groupStatus);
      lock.lock();
      return;
    }
    std::size_t ran = 0;
    while (groupStatus && group_.size() < kMaxGroup) {
      if (queue_.empty()) {
        const auto deadline = std::min(std::chrono::steady_clock::now() + kLull, opened + kGatherTime);
        lock.unlock();
        const bool arrived = WatchQueueUntil(deadline);
        lock.lock();
        if (!arrived || queue_.empty()) break;
      }
      const auto taken = static_cast<std::ptrdiff_t>(std::min(queue_.size(), kMaxGroup - group_.size()));
      std::move(queue_.begin(), queue_.begin() + taken, std::back_inserter(group_));
      queue_.erase(queue_.begin(), queue_.begin() + taken);
      queued_.store(queue_.size(), std::memory_order_relaxed);
      lock.unlock();
      for (; ran < group_.size() && groupStatus; ++ran) groupStatus = RunOne(group_[ran]);
      lock.lock();
    }
    if (ran < group_.size()) {
      // The group failed before these ran: they wait for the next one, in their order.
      queue_.insert(queue_.begin(), std::make_move_iterator(group_.begin() + static_cast<std::ptrdiff_t>(ran)),
                    std::make_move_iterator(group_.end()));
      group_.resize(ran);
      queued_.store(queue_.size(), std::memory_order_relaxed);
    }
    lock.unlock();
    if (groupStatus) groupStatus = transaction.Commit();
    if (groupStatus) metrics_.CountGroupCommit(group_.size());
  }
  Answer(group_, groupStatus);
  lock.lock();
}

// The gap between two writes of a group is a few microseconds, less than it takes to put a thread
// to sleep and wake it again; so the writer watches the queue instead, yielding its core to any
// thread that wants it.
bool SqliteGroupCommit::WatchQueueUntil(std::chrono::steady_clock::time_point deadline) const {
  while (queued_.load(std::memory_order_acquire) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

// Runs one write and keeps its outcome; returns what the group may go on with.
Status SqliteGroupCommit::RunOne(Pending& pending) {
  if (pending.refuses == Refuses::AfterChanging) return RunInSavepoint(pending);
  const auto changesBefore = connection_->TotalChanges();
  auto kept = pending.write(*connection_);
  outcomes_.push_back(kept.Ok() ? Status(Done{}) : Status(kept.Failure()));
  const bool unchanged = connection_->TotalChanges() == changesBefore;
  if (!connection_->InTransaction()) {
    return kept.Ok() ? Error{"database: the transaction ended during a write"} : kept.Failure();
  }
  if ((kept.Ok() && *kept) || unchanged) return Done{};
  // Changes were made and are not to be kept: only the whole group can take them back.
  return kept.Ok() ? Error{"database: a write was refused after it changed rows"} : kept.Failure();
}

// Runs one write in a savepoint and keeps its outcome; returns what the group may go on with.
Status SqliteGroupCommit::RunInSavepoint(Pending& pending) {
  if (auto s = connection_->Query("SAVEPOINT write").Run(); !s) {
    outcomes_.push_back(s);
    return s;
  }
  auto kept = pending.write(*connection_);
  outcomes_.push_back(kept.Ok() ? Status(Done{}) : Status(kept.Failure()));
  // A write that is not kept is undone; if even that fails, the transaction is in doubt and the
  // whole group is refused.
  if (!kept.Ok() || !*kept) {
    if (auto s = connection_->Query("ROLLBACK TO write").Run(); !s) return s;
  }
  return connection_->Query("RELEASE write").Run();
}

// Hands each write of the group its answer: its own outcome once the group committed, the
// group's error otherwise.
void SqliteGroupCommit::Answer(std::vector<Pending>& group, const Status& groupStatus) {
  for (std::size_t i = 0; i < group.size(); ++i) {
    answers_.emplace_back(std::move(group[i].answer), groupStatus && i < outcomes_.size() ? outcomes_[i] : groupStatus);
  }
  group.clear();
  outcomes_.clear();
  answering_.Hand(answers_);
}

}  // namespace brisk::server::detail
