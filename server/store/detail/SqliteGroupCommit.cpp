#include "server/store/detail/SqliteGroupCommit.h"

#include <optional>
#include <vector>

#include "server/store/detail/SqliteConnection.h"

namespace brisk::server::detail {

struct SqliteGroupCommit::Pending {
  Write write;
  std::optional<Status> outcome;  // set once its group has committed or failed
};

SqliteGroupCommit::SqliteGroupCommit(std::unique_ptr<SqliteConnection> connection, std::mutex& writing)
    : connection_(std::move(connection)), writing_(writing), writer_([this] { Loop(); }) {}

SqliteGroupCommit::~SqliteGroupCommit() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  arrived_.notify_one();
  writer_.join();
}

Status SqliteGroupCommit::Run(Write write) {
  Pending pending{std::move(write), std::nullopt};
  std::unique_lock lock(mutex_);
  if (stopping_) return Error{"database: the store is closing"};
  queue_.push_back(&pending);
  if (queue_.size() == 1 || queue_.size() == kMaxGroup) arrived_.notify_one();
  done_.wait(lock, [&] { return pending.outcome.has_value(); });
  return *pending.outcome;
}

void SqliteGroupCommit::Loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    arrived_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, and nothing left
    lock.unlock();
    CommitGroup();
    lock.lock();
    done_.notify_all();
  }
}

// Opens a transaction with the writes queued now and goes on taking the writes that arrive
// within kGatherTime of the first (concurrent requests are often a few microseconds behind
// it), running each as it comes, then commits them all. Each write runs inside its own
// savepoint, so a refused or failed write takes back only its own changes.
void SqliteGroupCommit::CommitGroup() {
  const auto gatherEnd = std::chrono::steady_clock::now() + kGatherTime;
  std::vector<std::pair<Pending*, Status>> ran;
  std::lock_guard writing(writing_);
  SqliteTransaction transaction(*connection_);
  Status groupStatus = transaction.Begin();
  std::unique_lock lock(mutex_);
  if (!groupStatus) {
    // No transaction to run them in: the writes waiting now fail, none waits for ever.
    for (auto* pending : queue_) pending->outcome = groupStatus;
    queue_.clear();
    return;
  }
  while (groupStatus && ran.size() < kMaxGroup) {
    if (queue_.empty() && !arrived_.wait_until(lock, gatherEnd, [&] { return stopping_ || !queue_.empty(); })) break;
    if (queue_.empty()) break;  // stopping
    auto* pending = queue_.front();
    queue_.pop_front();
    lock.unlock();
    groupStatus = RunInSavepoint(*pending, ran);
    lock.lock();
  }
  lock.unlock();
  if (groupStatus) groupStatus = transaction.Commit();
  lock.lock();
  for (auto& [pending, outcome] : ran) pending->outcome = groupStatus ? outcome : groupStatus;
}

Status SqliteGroupCommit::RunInSavepoint(Pending& pending, std::vector<std::pair<Pending*, Status>>& ran) {
  if (auto s = connection_->Query("SAVEPOINT write").Run(); !s) {
    ran.emplace_back(&pending, s);
    return s;
  }
  auto kept = pending.write(*connection_);
  ran.emplace_back(&pending, kept.Ok() ? Status(Done{}) : Status(Error{kept.ErrorText()}));
  // A write that is not kept is undone; if even that fails, the transaction is in doubt and the
  // whole group is refused.
  if (!kept.Ok() || !*kept) {
    if (auto s = connection_->Query("ROLLBACK TO write").Run(); !s) return s;
  }
  return connection_->Query("RELEASE write").Run();
}

}  // namespace brisk::server::detail
