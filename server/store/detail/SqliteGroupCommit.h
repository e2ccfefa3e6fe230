#pragma once
// Writes by group commit: callers on any thread hand a write to one writer thread, which runs the
// writes that arrive together in one transaction and commits them at once; a write that may be
// refused after its first change runs inside a savepoint of its own. A caller returns only after
// the commit that holds its write, so an answered write is in the database file; one commit
// costs about the same for one write as for many.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "server/Result.h"
#include "server/store/StoreMetrics.h"
#include "server/store/detail/Answerers.h"

namespace brisk::server::detail {

class SqliteConnection;

class SqliteGroupCommit {
 public:
  // One write on the writer's connection: true keeps its changes, false rolls them back (a
  // refusal); an error rolls them back and is the caller's answer.
  using Write = std::function<Result<bool>(SqliteConnection&)>;
  // When a write may refuse. One that refuses only before its first change has nothing to take
  // back and needs no savepoint; should it fail or refuse after a change all the same, its group
  // cannot keep the rest without it and is given up (every write of it answers the error).
  enum class Refuses { BeforeChanging, AfterChanging };

  // A group takes writes for as long as they keep coming: once the writer has run every queued
  // write it waits kLull for another, and a group stays open kGatherTime at most and takes
  // kMaxGroup writes at most.
  static constexpr auto kLull = std::chrono::microseconds(20);
  static constexpr auto kGatherTime = std::chrono::microseconds(200);
  static constexpr std::size_t kMaxGroup = 256;
  // Threads that wake the callers of a committed group.
  static constexpr std::size_t kAnswerers = 4;

  // `writing` is held for each group's transaction, so that other writers of this process queue
  // behind it instead of meeting SQLite's busy handler. Each commit's size is counted in `metrics`,
  // which must outlive the writer.
  SqliteGroupCommit(std::unique_ptr<SqliteConnection> connection, std::mutex& writing, StoreMetrics& metrics);
  // Commits what is queued, then ends the writer.
  ~SqliteGroupCommit();
  SqliteGroupCommit(const SqliteGroupCommit&) = delete;
  SqliteGroupCommit& operator=(const SqliteGroupCommit&) = delete;

  // Runs `write` in the next group; returns once the group committed (or failed, then the error).
  Status Run(Refuses refuses, Write write);

 private:
  struct Pending {
    Write write;
    Refuses refuses;
    std::promise<Status> answer;
  };
  void Loop();
  void CommitGroup(std::unique_lock<std::mutex>& lock);
  bool WatchQueueUntil(std::chrono::steady_clock::time_point deadline) const;
  Status RunOne(Pending& pending);
  Status RunInSavepoint(Pending& pending);
  void Answer(std::vector<Pending>& group, const Status& groupStatus);

  std::unique_ptr<SqliteConnection> connection_;
  std::mutex& writing_;
  StoreMetrics& metrics_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<Pending> queue_;
  std::atomic<std::size_t> queued_{0};  // queue_.size(), for the writer to watch without the lock
  bool writerAsleep_ = false;           // waiting for the queue to fill; a caller must wake it
  bool stopping_ = false;
  // The writer's own, reused from group to group.
  std::vector<Pending> group_;
  std::vector<Status> outcomes_;  // of group_'s writes that ran, in order
  std::vector<Answerers::Answer> answers_;
  // Wake the callers of a committed group, so that the writer can start on the next one.
  Answerers answering_{kAnswerers};
  std::thread writer_;
};

}  // namespace brisk::server::detail
