/*
 * Exercises the app's SQLite wrapper against real files in a temporary directory, from the first
 * run through failures, a killed process and disposal. Operations report trouble twice, by a
 * failure value (false, null or -1) and by a message on an app-wide event, so the fixture collects
 * the messages and the tests compare both. TakeErrors empties that collection, which means each
 * check covers just what was raised since the one before. A database needs its directory and file
 * name, then a create or connect, before tables can be used.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <csignal>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/core/LocalDatabase.h"
#include "support/TempDir.h"
#include "support/TableCase.h"

namespace brisk::app {
namespace {

using ::testing::ElementsAre;

// A std::string rather than a view, so that a suffix such as "-wal" can be appended to it.
const std::string kFile = "Brisklane.db";
constexpr std::string_view kCompetitionInfo = "CompetitionInfo";
constexpr std::string_view kEnteredCompetition = "EnteredCompetition";

// Gives every column the same type, length 100 and three cleared flags. The first-run test
// compares the resulting SQL text word for word, so a change here shows up there.
TableSchema VarcharTable(std::string_view name, std::vector<const char*> columns) {
  TableSchema schema{std::string(name), {}};
  for (const char* column : columns) schema.fields.push_back({column, FieldType::Varchar, 100, false, false, false});
  return schema;
}

// The order of the columns matters: the first-run test expects both the reader and the stored
// CREATE TABLE text to list them this way.
TableSchema CompetitionInfoSchema() {
  return VarcharTable(kCompetitionInfo, {"ID", "CompName", "CompEndDate", "TicketAmount", "CompDescription",
                                         "CompQuestion", "CompAnswer", "CompRules", "UILocation", "CompEnded"});
}

// The catalogue's columns plus NumEntries, which sits just before CompEnded.
TableSchema EnteredCompetitionSchema() {
  return VarcharTable(kEnteredCompetition, {"ID", "CompName", "CompEndDate", "TicketAmount", "CompDescription",
                                            "CompQuestion", "CompAnswer", "CompRules", "UILocation", "NumEntries",
                                            "CompEnded"});
}

// A value for each catalogue column, in schema order. The name is derived from the id, so id "3"
// gives "Bike 3" and a row can also be found by name.
std::vector<ColumnValue> Competition(const std::string& id, const std::string& description = "A bike") {
  return {{"ID", id},
          {"CompName", "Bike " + id},
          {"CompEndDate", "2030-1-15-18-30-0"},
          {"TicketAmount", "3"},
          {"CompDescription", description},
          {"CompQuestion", "Is a bike faster than walking?"},
          {"CompAnswer", "true"},
          {"CompRules", "One winner."},
          {"UILocation", "/data/CompImages/bike.png"},
          {"CompEnded", "false"}};
}

Condition IdEquals(const std::string& id) { return {"ID", id, Comparison::EqualTo}; }

// Runs `write` in a child process killed the moment it returns, before anything is closed: what
// an app killed right after a commit leaves on disk.
::testing::AssertionResult InAKilledApp(const std::function<void()>& write) {
  const pid_t child = ::fork();
  if (child < 0) return ::testing::AssertionFailure() << "fork failed";
  // fork returns 0 in the child, so only the child writes. SIGKILL cannot be caught, so no
  // destructor or exit handler gets a chance to tidy up the database files.
  if (child == 0) {
    write();
    ::raise(SIGKILL);
  }
  // Waiting here also orders the work: the caller opens the file only after the child's write is
  // over and its locks are gone.
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child that exited by itself would have gone through normal shutdown, which is not the case
  // under test.
  if (!WIFSIGNALED(status)) return ::testing::AssertionFailure() << "the child ended on its own";
  return ::testing::AssertionSuccess();
}

// A temporary data directory and every message the app-wide error event carries meanwhile.
class LocalDatabaseTest : public ::testing::Test {
 protected:
  LocalDatabaseTest() {
    subscription_ = DatabaseErrors().Subscribe([this](const std::string& message) { errors_.push_back(message); });
  }
  // The shared instance outlives a single test, so it is disposed here to keep its connection from
  // reaching the next one. The body runs before the members are destroyed, so this happens while
  // the temporary directory still exists.
  ~LocalDatabaseTest() override { LocalDatabase::Shared()->Dispose(); }

  // A database object over the test's file, connected, with `CompetitionInfo` created.
  std::unique_ptr<LocalDatabase> OpenWithCatalogue() {
    // The checks are EXPECT because ASSERT returns without a value and cannot be used in a
    // function that returns one. The object is therefore handed back even when a step failed.
    auto database = std::make_unique<LocalDatabase>();
    EXPECT_TRUE(OpenInDirectory(*database, dir_, kFile));
    EXPECT_TRUE(database->CreateTable(CompetitionInfoSchema()));
    return database;
  }

  // The messages raised since the last call.
  std::vector<std::string> TakeErrors() { return std::exchange(errors_, {}); }

  // Members are built in this order, and dir_ takes its path from tempDir_, so tempDir_ has to
  // stay first.
  test::TempDir tempDir_;
  std::filesystem::path dir_ = tempDir_.Path();
  std::vector<std::string> errors_;
  // Declared after errors_ so that it is destroyed first; its handler appends to that vector.
  DatabaseErrorEvent::Subscription subscription_;
};

TEST_F(LocalDatabaseTest, FirstRunCreatesFileAndTableSecondRunFindsThem) {
  {
    LocalDatabase first;
    first.SetDirectory(dir_);
    first.SetFileName(kFile);
    EXPECT_FALSE(first.Exists());
    // Creating also connects: the table is created below without a call to Connect.
    ASSERT_TRUE(first.CreateDatabase(kFile, false));
    EXPECT_TRUE(first.Exists());
    EXPECT_TRUE(first.CreateTable(CompetitionInfoSchema()));
    first.Dispose();
  }
  EXPECT_THAT(TakeErrors(), ElementsAre());

  LocalDatabase second;
  second.SetDirectory(dir_);
  second.SetFileName(kFile);
  ASSERT_TRUE(second.Exists());
  ASSERT_TRUE(second.Connect(kFile, false));
  // False means that no table was created, which on a second run is the normal outcome. Callers
  // can't take it as a sign that the table is unusable.
  EXPECT_FALSE(second.CreateTable(CompetitionInfoSchema()));
  EXPECT_THAT(TakeErrors(), ElementsAre("Table CompetitionInfo already exists."));

  const auto reader = second.GetAllData(kCompetitionInfo);
  ASSERT_TRUE(reader);
  EXPECT_THAT(reader->Columns(), ElementsAre("ID", "CompName", "CompEndDate", "TicketAmount", "CompDescription",
                                             "CompQuestion", "CompAnswer", "CompRules", "UILocation", "CompEnded"));
  EXPECT_FALSE(reader->NextRow()) << "an empty table reads no row";

  // Every column is declared VARCHAR(100) with no flags and no key.
  sqlite3* raw = nullptr;
  // Opens the file with SQLite itself, so the declared types are checked without relying on the
  // wrapper. sqlite_master keeps the text of the statement that created the table.
  ASSERT_EQ(sqlite3_open((dir_ / kFile).c_str(), &raw), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(raw, "SELECT sql FROM sqlite_master WHERE name = 'CompetitionInfo'", -1, &statement, nullptr);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  // Copied into a string before the finalize, which invalidates the pointer SQLite returned.
  const std::string sql = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  sqlite3_finalize(statement);
  sqlite3_close(raw);
  EXPECT_EQ(sql,
            "CREATE TABLE \"CompetitionInfo\" (\"ID\" VARCHAR(100), \"CompName\" VARCHAR(100), \"CompEndDate\" "
            "VARCHAR(100), \"TicketAmount\" VARCHAR(100), \"CompDescription\" VARCHAR(100), \"CompQuestion\" "
            "VARCHAR(100), \"CompAnswer\" VARCHAR(100), \"CompRules\" VARCHAR(100), \"UILocation\" VARCHAR(100), "
            "\"CompEnded\" VARCHAR(100))");
}

TEST_F(LocalDatabaseTest, EveryFailureReportsItsTextAndReturnsItsFailureValue) {
  const auto database = OpenWithCatalogue();
  ASSERT_EQ(database->Insert(kCompetitionInfo, Competition("1")), 1);
  LocalDatabase noFile;
  // The directory exists and the file doesn't. This object is never connected either, yet the
  // cases below expect the missing file to be reported, so that check comes before the one for a
  // connection.
  noFile.SetDirectory(dir_);
  noFile.SetFileName("Missing.db");
  // Matches the row inserted above, so a failing case can't be explained by a condition that finds
  // nothing.
  const Condition id1 = IdEquals("1");

  const struct {
    const char* what;
    std::function<bool()> failed;  // runs the operation; true when it returned its failure value
    // The one message expected from the operation. Connecting with an empty name on the object
    // without a file expects the name message, so the name is checked before the file.
    std::string message;
  } cases[] = {
      {"create table, no file", [&] { return !noFile.CreateTable(CompetitionInfoSchema()); }, "Database does not exists!"},
      {"insert, no file", [&] { return noFile.Insert("CompetitionInfo", Competition("1")) == -1; }, "Database does not exists!"},
      {"update, no file", [&] { return noFile.Update("CompetitionInfo", {{"CompEnded", "true"}}, id1) == -1; }, "Database does not exists!"},
      {"delete, no file", [&] { return noFile.DeleteRow("CompetitionInfo", id1) == -1; }, "Database does not exists!"},
      {"select, no file", [&] { return !noFile.Select("CompetitionInfo", {"ID"}, id1); }, "Database does not exists!"},
      {"insert, no table", [&] { return database->Insert("EnteredCompetition", Competition("1")) == -1; }, "Table does not exists!"},
      {"update, no table", [&] { return database->Update("EnteredCompetition", {{"NumEntries", "2"}}, id1) == -1; }, "Table does not exists!"},
      {"delete, no table", [&] { return database->DeleteRow("EnteredCompetition", id1) == -1; }, "Table does not exists!"},
      {"select, no table", [&] { return !database->Select("EnteredCompetition", {"ID"}, id1); }, "Table does not exists!"},
      {"get all, no table", [&] { return !database->GetAllData("EnteredCompetition"); }, "Table does not exists!"},
      {"update, empty value", [&] { return database->Update("CompetitionInfo", {{"CompEnded", "true"}}, IdEquals("")) == -1; }, "Wrong condition!"},
      {"update, empty column", [&] { return database->Update("CompetitionInfo", {{"CompEnded", "true"}}, {"", "1"}) == -1; }, "Wrong condition!"},
      {"delete, empty value", [&] { return database->DeleteRow("CompetitionInfo", IdEquals("")) == -1; }, "Wrong condition!"},
      {"select, empty value", [&] { return !database->Select("CompetitionInfo", {"ID"}, IdEquals("")); }, "Wrong condition!"},
      {"create, empty name", [&] { return !database->CreateDatabase("", false); }, "Database name invalid!"},
      {"connect, empty name", [&] { return !noFile.Connect("", false); }, "Database name invalid!"},
      {"no schema name", [&] { return !database->CreateTable({"", CompetitionInfoSchema().fields}); }, "No schema name!"},
      {"empty schema", [&] { return !database->CreateTable({"Empty", {}}); }, "Empty schema!"},
      {"insert, unknown column", [&] { return database->Insert("CompetitionInfo", {{"Colour", "red"}}) == -1; },
       "Unable to insert.\ntable CompetitionInfo has no column named Colour"},
      {"update, unknown column", [&] { return database->Update("CompetitionInfo", {{"Colour", "red"}}, id1) == -1; },
       "Unable to update.\nno such column: Colour"},
      {"delete, unknown column", [&] { return database->DeleteRow("CompetitionInfo", {"Colour", "red"}) == -1; },
       "Unable to delete row.\nno such column: Colour"},
      {"select, unknown column", [&] { return !database->Select("CompetitionInfo", {"Colour"}, id1); },
       "Unable to select data.\nno such column: Colour"},
      {"create table, duplicate column", [&] { return !database->CreateTable({"Keys", {{"A", FieldType::Text, 0, false, true, false}, {"A", FieldType::Text, 0, false, false, false}}}); },
       "Unable to create table.\nduplicate column name: A"},
  };
  for (const auto& c : cases) {
    const test::TableCase row(c.what);
    EXPECT_TRUE(c.failed());
    // Has to follow the call to failed(), and clears the messages for the next case. A failure
    // that raised two messages, or none, would not match.
    EXPECT_THAT(TakeErrors(), ElementsAre(c.message));
  }
  EXPECT_EQ(database->Select("CompetitionInfo", {"ID"}, id1) != nullptr, true) << "the table is untouched";
}

TEST_F(LocalDatabaseTest, AFileThatCannotBeOpenedFailsWithSqlitesMessage) {
  LocalDatabase database;
  // Neither setting the directory nor creating the database makes a missing directory.
  database.SetDirectory(dir_ / "no-such-dir");
  EXPECT_FALSE(database.CreateDatabase(kFile, false));
  EXPECT_THAT(TakeErrors(), ElementsAre("Unable to create database. \nunable to open database file"));

  // The temporary stream is closed at the end of this statement, so the text is on disk before
  // Connect looks at it.
  std::ofstream(dir_ / "Broken.db") << "this is not a database, only some text that is long enough to be read";
  database.SetDirectory(dir_);
  // SQLite opens a file without reading its content and notices a bad header only at the first
  // real access. Connect must therefore touch the content to be able to fail here.
  EXPECT_FALSE(database.Connect("Broken.db", false));
  EXPECT_THAT(TakeErrors(), ElementsAre("Unable to create database. \nfile is not a database"));
  EXPECT_FALSE(database.IsConnected());
}

TEST_F(LocalDatabaseTest, OverwriteStartsFromAnEmptyFile) {
  // The temporary database object is gone at the end of this statement, before the file is
  // overwritten.
  OpenWithCatalogue()->Insert(kCompetitionInfo, Competition("1"));
  LocalDatabase database;
  database.SetDirectory(dir_);
  ASSERT_TRUE(database.CreateDatabase(kFile, true));
  // The directory and name are the same as before, so the missing table shows that the old content
  // was dropped.
  EXPECT_FALSE(database.GetAllData(kCompetitionInfo));
  EXPECT_THAT(TakeErrors(), ElementsAre("Table does not exists!"));
}

TEST_F(LocalDatabaseTest, ACommitOutlivesAnAppKilledWithTheFileOpen) {
  // release() gives up ownership so that no destructor closes the connection in the child. Closing
  // the last connection would normally fold the write-ahead log into the main file and delete it,
  // and the test would then prove nothing about a kill.
  ASSERT_TRUE(InAKilledApp([this] { OpenWithCatalogue().release()->Insert(kCompetitionInfo, Competition("1")); }));
  EXPECT_TRUE(std::filesystem::exists(dir_ / (kFile + "-wal"))) << "the commit is in the write-ahead log";
  LocalDatabase database;
  // The commit is still only in the log at this point, so finding the row depends on SQLite
  // recovering it when the file is opened.
  ASSERT_TRUE(OpenInDirectory(database, dir_, kFile));
  const auto rows = database.GetAllData(kCompetitionInfo);
  ASSERT_TRUE(rows && rows->NextRow());
  EXPECT_EQ(rows->GetTextValue("ID"), "1");
  EXPECT_FALSE(rows->NextRow());
}

TEST_F(LocalDatabaseTest, TheReaderWalksRowsInStoredOrderAndSaysWhenThereIsNone) {
  const auto database = OpenWithCatalogue();
  // Inserted out of order on purpose: reading back 3, 1, 2 shows that rows are not sorted by ID.
  for (const char* id : {"3", "1", "2"}) ASSERT_EQ(database->Insert(kCompetitionInfo, Competition(id)), 1);

  const auto all = database->GetAllData(kCompetitionInfo);
  ASSERT_TRUE(all);
  EXPECT_FALSE(all->GetTextValue("ID")) << "no current row before the first NextRow";
  std::vector<std::string> ids;
  while (all->NextRow()) ids.push_back(all->GetTextValue("ID").value_or("?"));
  EXPECT_THAT(ids, ElementsAre("3", "1", "2"));
  EXPECT_FALSE(all->GetTextValue("ID")) << "no current row after the last";
  // One message for the read before the first row and one for the read after the last. Reaching
  // the end with NextRow raises none.
  EXPECT_THAT(TakeErrors(), ElementsAre("No record found", "No record found"));

  // Column names match without regard to case, as SQLite matches them.
  const auto one = database->Select(kCompetitionInfo, {"Id"}, IdEquals("1"));
  ASSERT_TRUE(one && one->NextRow());
  EXPECT_EQ(one->GetTextValue("ID"), "1");
  EXPECT_FALSE(one->NextRow());
  // A condition that matches nothing still yields a reader, just one without rows; null is kept
  // for failures.
  EXPECT_FALSE(database->Select(kCompetitionInfo, {"Id"}, IdEquals("9"))->NextRow());
  EXPECT_EQ(database->DeleteRow(kCompetitionInfo, {"CompName", "Bike 3", Comparison::EqualTo}), 1);
  // Rows "1" and "2" are left, and only "1" is below "2", so one row goes. The columns hold text,
  // so the comparison is by characters: "10" would count as less than "2" as well.
  EXPECT_EQ(database->DeleteRow(kCompetitionInfo, {"ID", "2", Comparison::LessThan}), 1);
  const auto rest = database->GetAllData(kCompetitionInfo);
  ASSERT_TRUE(rest->NextRow());
  EXPECT_EQ(rest->GetTextValue("id"), "2");
  EXPECT_FALSE(rest->NextRow());
  EXPECT_THAT(TakeErrors(), ElementsAre());
}

TEST_F(LocalDatabaseTest, ValuesAreBoundAndStoredAsTheyAre) {
  const auto database = OpenWithCatalogue();
  std::string description;
  while (description.size() < 300) description += "The winner's prize isn't small; it's O'Brien's \"best\" bike. ";
  // Exactly 300 characters, three times the declared length. SQLite doesn't enforce the length of
  // a VARCHAR, so the whole text must come back.
  description.resize(300);
  // Pasted into the SQL text, this would close the value and drop the table; as a bound parameter
  // it is an ordinary ID. It is used as the condition too, so both paths are covered.
  const std::string injection = "1'); DROP TABLE CompetitionInfo; --";
  ASSERT_EQ(database->Insert(kCompetitionInfo, Competition(injection, description)), 1);
  // The question marks look like SQL parameters, but a bound value is not parsed, so they must be
  // stored as plain characters.
  ASSERT_EQ(database->Update(kCompetitionInfo, {{"CompRules", "It's \"fair\" ?1 ?"}}, IdEquals(injection)), 1);

  const auto reader = database->Select(kCompetitionInfo, {"CompDescription", "CompRules"}, IdEquals(injection));
  ASSERT_TRUE(reader && reader->NextRow());
  EXPECT_EQ(reader->GetTextValue("CompDescription"), description);
  EXPECT_EQ(reader->GetTextValue("CompRules"), "It's \"fair\" ?1 ?");
  EXPECT_THAT(TakeErrors(), ElementsAre());

  // Names go into statements quoted, so an odd name makes an oddly named table and nothing else.
  EXPECT_TRUE(database->CreateTable({"X\" (a); DROP TABLE \"CompetitionInfo", {{"a", FieldType::Text}}}));
  EXPECT_TRUE(database->GetAllData(kCompetitionInfo));
}

TEST_F(LocalDatabaseTest, UpdatingBothTablesBeforeEntriesExistChangesTheCatalogue) {
  const auto database = OpenWithCatalogue();
  database->Insert(kCompetitionInfo, Competition("5"));
  // The second update fails because no entries table exists yet. The loop ignores the results, and
  // the one message expected below belongs to that table alone.
  for (const std::string_view table : {kCompetitionInfo, kEnteredCompetition}) {
    database->Update(table, {{"CompEnded", "true"}}, IdEquals("5"));
  }
  EXPECT_THAT(TakeErrors(), ElementsAre("Table does not exists!"));
  const auto reader = database->Select(kCompetitionInfo, {"CompEnded"}, IdEquals("5"));
  ASSERT_TRUE(reader && reader->NextRow());
  EXPECT_EQ(reader->GetTextValue("CompEnded"), "true");

  ASSERT_TRUE(database->CreateTable(EnteredCompetitionSchema()));
  std::vector<ColumnValue> entry = Competition("5");
  // end() - 1 points at CompEnded, so NumEntries lands just before it, giving the eleven values in
  // the order of the entries schema.
  entry.insert(entry.end() - 1, {"NumEntries", "1"});
  EXPECT_EQ(database->Insert(kEnteredCompetition, entry), 1);
  EXPECT_EQ(database->Update(kEnteredCompetition, {{"NumEntries", "2"}}, IdEquals("5")), 1);
}

TEST_F(LocalDatabaseTest, DisposeDropsTheConnectionForEveryHolder) {
  const auto menu = LocalDatabase::Shared();
  const auto card = LocalDatabase::Shared();
  // Both holders have the same object, which is why a dispose through one is felt by the other.
  ASSERT_EQ(menu, card);
  ASSERT_TRUE(OpenInDirectory(*menu, dir_, kFile));
  ASSERT_TRUE(menu->CreateTable(CompetitionInfoSchema()));
  const auto reader = menu->GetAllData(kCompetitionInfo);

  card->Dispose();
  EXPECT_FALSE(menu->IsConnected());
  // The file is still there, so the message is about the connection and not about a missing
  // database.
  EXPECT_EQ(menu->Insert(kCompetitionInfo, Competition("1")), -1) << "the old object must reconnect";
  EXPECT_THAT(TakeErrors(), ElementsAre("Database is not connected!"));
  // The table was empty, so false is the right answer here; what matters is that the call still
  // works without the connection.
  EXPECT_FALSE(reader->NextRow()) << "a reader fetched before the dispose stays readable";

  const auto next = LocalDatabase::Shared();
  EXPECT_NE(next, menu);
  EXPECT_FALSE(next->IsConnected());
  // The new object doesn't inherit the file name, so a holder has to set up the location again, as
  // the next line does.
  EXPECT_EQ(next->FileName(), "");
  ASSERT_TRUE(OpenInDirectory(*next, dir_, kFile));
  // False this time shows that the table is still in the file: the dispose dropped the connection
  // and not the data.
  EXPECT_FALSE(next->CreateTable(CompetitionInfoSchema()));
  EXPECT_THAT(TakeErrors(), ElementsAre("Table CompetitionInfo already exists."));
}

TEST(DatabaseErrorEvent, HandlersHearMessagesWhileSubscribed) {
  DatabaseErrorEvent event;
  std::vector<std::string> heard;
  auto subscription = event.Subscribe([&](const std::string& message) { heard.push_back(message); });
  event.Raise("one");
  // Moving hands the registration over, so "two" is still heard, and heard once.
  DatabaseErrorEvent::Subscription moved = std::move(subscription);
  event.Raise("two");
  moved.Reset();
  event.Raise("three");
  EXPECT_THAT(heard, ElementsAre("one", "two"));
  // The moved-from subscription is still in scope here, and it must not count as a subscriber.
  EXPECT_EQ(event.SubscriberCount(), 0u);
}

}  // namespace
}  // namespace brisk::app
