#pragma once
// Writes by group commit: callers on any thread hand a write to one writer thread, which runs the
// writes that arrive together in one transaction, each inside a savepoint of its own, and commits
// them at once. A caller returns only after the commit that holds its write, so an answered
// write is in the database file; one commit costs about the same for one write as for many.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "server/Result.h"

namespace brisk::server::detail {

class SqliteConnection;

class SqliteGroupCommit {
 public:
  // One write on the writer's connection: true keeps its changes, false rolls them back (a
  // refusal); an error rolls them back and is the caller's answer.
  using Write = std::function<Result<bool>(SqliteConnection&)>;

  // How long a group takes in writes after its first, and the most writes it takes.
  static constexpr auto kGatherTime = std::chrono::microseconds(200);
  static constexpr std::size_t kMaxGroup = 256;

  // `writing` is held for each group's transaction, so that other writers of this process queue
  // behind it instead of meeting SQLite's busy handler.
  SqliteGroupCommit(std::unique_ptr<SqliteConnection> connection, std::mutex& writing);
  // Commits what is queued, then ends the writer.
  ~SqliteGroupCommit();
  SqliteGroupCommit(const SqliteGroupCommit&) = delete;
  SqliteGroupCommit& operator=(const SqliteGroupCommit&) = delete;

  // Runs `write` in the next group; returns once the group committed (or failed, then the error).
  Status Run(Write write);

 private:
  struct Pending;
  void Loop();
  void CommitGroup();
  Status RunInSavepoint(Pending& pending, std::vector<std::pair<Pending*, Status>>& ran);

  std::unique_ptr<SqliteConnection> connection_;
  std::mutex& writing_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::condition_variable done_;
  std::deque<Pending*> queue_;
  bool stopping_ = false;
  std::thread writer_;
};

}  // namespace brisk::server::detail
