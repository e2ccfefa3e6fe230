// The SQLite writer's group commit: a write that is refused or fails keeps nothing, one that is
// kept is in the file once answered, and a write that breaks its promise to refuse before
// changing anything costs its whole group, never a wrong answer.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "server/store/detail/SqliteConnection.h"
#include "server/store/detail/SqliteGroupCommit.h"
#include "support/TableCase.h"
#include "support/TempDir.h"

namespace brisk::server::testing {
namespace {

using detail::SqliteConnection;
using detail::SqliteGroupCommit;
using Refuses = SqliteGroupCommit::Refuses;

// What a write does after inserting its row.
enum class Ends { Kept, RefusedUnchanged, Refused, Failed };

SqliteGroupCommit::Write InsertThen(std::int64_t value, Ends ends) {
  return [value, ends](SqliteConnection& db) -> Result<bool> {
    if (ends == Ends::RefusedUnchanged) return false;
    if (auto s = db.Run("INSERT INTO t(v) VALUES (?1)", value); !s) return Error{s.ErrorText()};
    if (ends == Ends::Failed) return Error{"the write failed after its insert"};
    return ends == Ends::Kept;
  };
}

class GroupCommitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto db = SqliteConnection::Open(File());
    ASSERT_TRUE(db.Ok()) << db.ErrorText();
    ASSERT_TRUE((*db)->Execute("CREATE TABLE t(v INTEGER NOT NULL UNIQUE)").Ok());
    commit_ = std::make_unique<SqliteGroupCommit>(std::move(*db), writing_, metrics_);
  }
  std::filesystem::path File() const { return dir_ / "group.db"; }
  // Whether the database file holds `value`, read on a connection of its own.
  bool Holds(std::int64_t value) const {
    auto db = SqliteConnection::Open(File());
    EXPECT_TRUE(db.Ok());
    auto row = (*db)->OneRow("SELECT 1 FROM t WHERE v = ?1", [](const auto& q) { return q.Int(0); }, value);
    EXPECT_TRUE(row.Ok());
    return row.Ok() && row->has_value();
  }

  test::TempDir dir_;
  std::mutex writing_;
  StoreMetrics metrics_;
  std::unique_ptr<SqliteGroupCommit> commit_;
};

TEST_F(GroupCommitTest, EachWriteKeepsOrTakesBackWhatItShould) {
  struct Case {
    const char* what;
    Refuses refuses;
    Ends ends;
    bool answeredOk;
    bool kept;
  };
  const Case cases[] = {
      {"kept", Refuses::BeforeChanging, Ends::Kept, true, true},
      {"kept in a savepoint", Refuses::AfterChanging, Ends::Kept, true, true},
      {"refused before changing", Refuses::BeforeChanging, Ends::RefusedUnchanged, true, false},
      {"refused after its insert, in a savepoint", Refuses::AfterChanging, Ends::Refused, true, false},
      {"failed after its insert, in a savepoint", Refuses::AfterChanging, Ends::Failed, false, false},
      {"refused after its insert, without a savepoint", Refuses::BeforeChanging, Ends::Refused, false, false},
      {"failed after its insert, without a savepoint", Refuses::BeforeChanging, Ends::Failed, false, false},
  };
  std::int64_t value = 0;
  for (const auto& c : cases) {
    const test::TableCase row(c.what);
    ++value;
    EXPECT_EQ(commit_->Run(c.refuses, InsertThen(value, c.ends)).Ok(), c.answeredOk);
    EXPECT_EQ(Holds(value), c.kept);
  }
  EXPECT_TRUE(commit_->Run(Refuses::BeforeChanging, InsertThen(++value, Ends::Kept)).Ok())
      << "a group given up leaves the writer ready for the next";
}

// Writes from many threads share groups: every answer is the caller's own, a write answered as
// stored is in the file, and one answered with an error left nothing there, whichever write of
// its group broke it.
TEST_F(GroupCommitTest, AnswersAmongConcurrentWritesAreEachTheirOwn) {
  constexpr int kThreads = 8;
  constexpr int kWritesEach = 60;
  constexpr int kBreakEvery = 23;
  struct Answered {
    std::int64_t value;
    bool ok;
    bool meantToKeep;
  };
  std::vector<std::vector<Answered>> answers(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kWritesEach; ++i) {
        const std::int64_t value = t * kWritesEach + i + 1;
        // Now and then a write breaks its promise and gives up its group; every fifth is refused
        // in a savepoint.
        const bool breaks = value % kBreakEvery == 0;
        const auto ends = breaks || value % 5 == 0 ? Ends::Refused : Ends::Kept;
        const auto refuses = breaks || ends == Ends::Kept ? Refuses::BeforeChanging : Refuses::AfterChanging;
        const bool ok = commit_->Run(refuses, InsertThen(value, ends)).Ok();
        answers[static_cast<std::size_t>(t)].push_back({value, ok, ends == Ends::Kept});
      }
    });
  }
  for (auto& thread : threads) thread.join();
  int kept = 0;
  for (const auto& mine : answers) {
    for (const auto& answer : mine) {
      const test::TableCase row(answer.value);
      if (answer.value % kBreakEvery == 0) {
        EXPECT_FALSE(answer.ok) << "a broken write is never answered as stored";
      }
      const bool expected = answer.ok && answer.meantToKeep;
      EXPECT_EQ(Holds(answer.value), expected);
      kept += expected ? 1 : 0;
    }
  }
  EXPECT_GT(kept, kThreads * kWritesEach / 3) << "most groups commit";
}

}  // namespace
}  // namespace brisk::server::testing
