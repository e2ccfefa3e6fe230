// The connection every rule of the stores speaks, on both databases: placeholders are numbered
// and bound by their number, a row lock reads the same everywhere, and changed rows are counted.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "server/store/SqlConnection.h"
#include "server/store/detail/PostgresConnection.h"
#include "server/store/detail/SqliteConnection.h"
#include "support/TempDir.h"
#include "support/TestDatabase.h"
#include "support/TestServer.h"

namespace brisk::server::testing {
namespace {

using Note = std::pair<std::int64_t, std::string>;

// Reads the columns by position, so a query given to it has to select id first and note second.
Note ReadNote(const SqlRow& row) { return {row.Int(0), row.Text(1)}; }

// Runs each test on a fresh database of the store kind given as its parameter. The connection is
// declared last, so it closes before the database and the folder under it go away.
class SqlConnectionTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override {
    if (GetParam() == StoreKind::Postgres) {
      // A skip in SetUp also keeps the test's body from running, so no test meets a null db_.
      if (auto skip = PostgresSkipReason()) GTEST_SKIP() << *skip;
    }
    auto database = TestDatabase::Create(GetParam(), dir_.Path());
    ASSERT_TRUE(database.Ok()) << database.ErrorText();
    database_ = std::move(*database);
    // The concrete connection is opened here and kept as a SqlConnection, so the tests below run
    // the same calls and the same SQL text on both databases.
    if (GetParam() == StoreKind::Sqlite) {
      auto db = detail::SqliteConnection::Open(database_->Location());
      ASSERT_TRUE(db.Ok()) << db.ErrorText();
      db_ = std::move(*db);
    } else {
      auto db = detail::PostgresConnection::Open(database_->Location());
      ASSERT_TRUE(db.Ok()) << db.ErrorText();
      db_ = std::move(*db);
    }
    ASSERT_TRUE(db_->Run("CREATE TABLE notes(id BIGINT PRIMARY KEY, note TEXT NOT NULL)").Ok());
  }

  test::TempDir dir_;
  std::unique_ptr<TestDatabase> database_;
  std::unique_ptr<SqlConnection> db_;
};

TEST_P(SqlConnectionTest, BindsEachValueToItsNumberAndLeavesQuotedDollarsAlone) {
  // $2 stands before $1 in the text, so binding by order of appearance would swap the values. The
  // '$1' inside the quotes has to stay text: 7 and "tea" give the row (7, "tea costs $1").
  ASSERT_TRUE(db_->Run("INSERT INTO notes(note, id) VALUES ($2 || ' costs $1', $1)", std::int64_t{7}, "tea").Ok());
  // SQLite's own grammar has no FOR UPDATE, yet the same statement has to run there too.
  auto note = db_->OneRow("SELECT id, note FROM notes WHERE id = $1 FOR UPDATE", ReadNote, 7);
  ASSERT_TRUE(note.Ok()) << note.ErrorText();
  ASSERT_TRUE(note->has_value());
  EXPECT_EQ(**note, Note(7, "tea costs $1"));
  // No matching row is a success that holds an empty optional, not an error, hence the two
  // separate checks.
  auto none = db_->OneRow("SELECT id, note FROM notes WHERE id = $1", ReadNote, 8);
  ASSERT_TRUE(none.Ok()) << none.ErrorText();
  EXPECT_FALSE(none->has_value());
}

TEST_P(SqlConnectionTest, CountsChangedRowsAndReadsThemBackInOrder) {
  for (std::int64_t id = 1; id <= 3; ++id) {
    ASSERT_TRUE(db_->Run("INSERT INTO notes(id, note) VALUES ($1, $2)", id, std::to_string(id)).Ok());
  }
  // Of the ids 1, 2 and 3, two are at least 2, so two rows change and row 1 keeps its note.
  auto changed = db_->ChangedRows("UPDATE notes SET note = note || '!' WHERE id >= $1", 2);
  ASSERT_TRUE(changed.Ok()) << changed.ErrorText();
  EXPECT_EQ(*changed, 2);
  // No id is above 3: a statement that matches nothing succeeds with a count of 0.
  auto unchanged = db_->ChangedRows("UPDATE notes SET note = 'x' WHERE id > $1", 3);
  ASSERT_TRUE(unchanged.Ok()) << unchanged.ErrorText();
  EXPECT_EQ(*unchanged, 0);
  auto notes = db_->AllRows("SELECT id, note FROM notes ORDER BY id", ReadNote);
  ASSERT_TRUE(notes.Ok()) << notes.ErrorText();
  EXPECT_EQ(*notes, (std::vector<Note>{{1, "1"}, {2, "2!"}, {3, "3!"}}));
}

TEST_P(SqlConnectionTest, AFailedStatementIsAnErrorAndTheConnectionGoesOn) {
  ASSERT_TRUE(db_->Run("INSERT INTO notes(id, note) VALUES ($1, $2)", 1, "first").Ok());
  // The id repeats the primary key of the first row, so the database itself refuses the statement.
  const auto twice = db_->Run("INSERT INTO notes(id, note) VALUES ($1, $2)", 1, "again");
  EXPECT_FALSE(twice.Ok());
  EXPECT_NE(twice.ErrorText(), "");
  // Asked on the same connection after the failure: it has to answer still, and the count of 1
  // shows that the refused row left nothing behind.
  auto count = db_->OneRow("SELECT count(*) FROM notes", [](const SqlRow& r) { return r.Int(0); });
  ASSERT_TRUE(count.Ok()) << count.ErrorText();
  EXPECT_EQ(count->value_or(0), 1);
}

// The TEST_P bodies above run only for the parameters an instantiation supplies.
BRISK_ON_EVERY_STORE(SqlConnectionTest);

}  // namespace
}  // namespace brisk::server::testing
