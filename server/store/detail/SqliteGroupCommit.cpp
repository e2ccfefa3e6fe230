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
    // Writers on other threads are often a few microseconds behind the first: a short wait lets
    // one commit serve them all.
    if (!stopping_ && queue_.size() < kMaxGroup) {
      arrived_.wait_for(lock, kGatherTime, [&] { return stopping_ || queue_.size() >= kMaxGroup; });
    }
    std::deque<Pending*> group;
    while (!queue_.empty() && group.size() < kMaxGroup) {
      group.push_back(queue_.front());
      queue_.pop_front();
    }
    lock.unlock();
    CommitGroup(group);
    lock.lock();
    done_.notify_all();
  }
}

// Each write runs inside its own savepoint, so a refused or failed write takes back only its own
// changes; the group's outcome is set under the queue's mutex by the caller of this.
void SqliteGroupCommit::CommitGroup(std::deque<Pending*>& group) {
  std::vector<Status> outcomes;
  outcomes.reserve(group.size());
  Status groupStatus = Done{};
  {
    std::lock_guard writing(writing_);
    SqliteTransaction transaction(*connection_);
    groupStatus = transaction.Begin();
    for (auto* pending : group) {
      if (!groupStatus) break;
      if (groupStatus = connection_->Execute("SAVEPOINT write"); !groupStatus) break;
      auto kept = pending->write(*connection_);
      const bool keep = kept.Ok() && *kept;
      outcomes.push_back(kept.Ok() ? Status(Done{}) : Status(Error{kept.ErrorText()}));
      // A write that is not kept is undone; if even that fails, the transaction is in doubt and
      // the whole group is refused.
      if (!keep) groupStatus = connection_->Execute("ROLLBACK TO write");
      if (groupStatus) groupStatus = connection_->Execute("RELEASE write");
    }
    if (groupStatus) groupStatus = transaction.Commit();
  }
  std::lock_guard lock(mutex_);
  for (std::size_t i = 0; i < group.size(); ++i) {
    group[i]->outcome = !groupStatus ? groupStatus : outcomes[i];
  }
}

}  // namespace brisk::server::detail
