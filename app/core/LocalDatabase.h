#pragma once
// The one database object over the local SQLite file that caches the competition catalogue and
// the player's entries. Every failure goes out as a text on the error event and the operation
// returns its failure value (false, -1 or no reader). Main thread only.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/core/DatabaseErrorEvent.h"
#include "app/core/DatabaseReader.h"
#include "app/core/DatabaseSchema.h"

struct sqlite3;
struct sqlite3_stmt;

namespace brisk::app {

class LocalDatabase {
 public:
  // The shared instance; a fresh, unconnected one after the last one was disposed.
  static std::shared_ptr<LocalDatabase> Shared();

  // A database object of its own, raising failures on `errors` (which must outlive it).
  explicit LocalDatabase(DatabaseErrorEvent& errors = DatabaseErrors());
  ~LocalDatabase();
  LocalDatabase(const LocalDatabase&) = delete;
  LocalDatabase& operator=(const LocalDatabase&) = delete;

  void SetDirectory(std::filesystem::path directory) { directory_ = std::move(directory); }
  void SetFileName(std::string fileName) { fileName_ = std::move(fileName); }
  const std::filesystem::path& Directory() const { return directory_; }
  const std::string& FileName() const { return fileName_; }
  // Directory joined with file name.
  std::filesystem::path FilePath() const { return directory_ / fileName_; }

  // Whether the file named by directory and file name exists; opens nothing.
  bool Exists() const;
  // Makes `fileName` (in the directory) the file, deletes it first when `overwrite` is set,
  // creates it empty when missing, and opens a connection to it.
  bool CreateDatabase(const std::string& fileName, bool overwrite);
  // With `loadFresh` false, what CreateDatabase does without overwrite. There is no packaged
  // database to load fresh, so `loadFresh` true fails and says so.
  bool Connect(const std::string& fileName, bool loadFresh);
  bool IsConnected() const { return connection_ != nullptr; }

  // Creates the table unless a table of that name exists (then it reports so and returns false).
  bool CreateTable(const TableSchema& schema);
  // Inserts one row of `values` (columns in list order); rows inserted, or -1.
  int Insert(std::string_view table, const std::vector<ColumnValue>& values);
  // Sets `values` in the rows where `condition` holds; rows changed, or -1.
  int Update(std::string_view table, const std::vector<ColumnValue>& values, const Condition& condition);
  // Deletes the rows where `condition` holds; rows deleted, or -1.
  int DeleteRow(std::string_view table, const Condition& condition);
  // The listed columns ("*" for all) of the rows where `condition` holds; null on failure.
  std::shared_ptr<DatabaseReader> Select(std::string_view table, const std::vector<std::string>& columns,
                                         const Condition& condition);
  // Every column of every row, in stored order; null on failure.
  std::shared_ptr<DatabaseReader> GetAllData(std::string_view table);

  // Closes the connection and drops the last reader; when this is the shared instance, the next
  // Shared() gives a fresh one. Every holder of this object must reconnect before using it again.
  void Dispose();

 private:
  enum class TableState { Present, Missing, Failed };

  bool Open(const std::string& fileName, bool overwrite);
  void Close();
  // The checks that operations on an existing table make, in order; false after reporting.
  bool CheckFileAndTable(std::string_view table, const char* failurePrefix);
  bool CheckCondition(const Condition& condition);
  TableState LookUpTable(std::string_view table, std::string& sqliteError);
  std::shared_ptr<DatabaseReader> Query(const std::string& sql, const std::vector<std::string>& parameters,
                                        const char* failurePrefix);
  int Execute(const std::string& sql, const std::vector<std::string>& parameters, const char* failurePrefix);
  void Report(const std::string& message) const { errors_->Raise(message); }

  DatabaseErrorEvent* errors_;
  std::filesystem::path directory_;
  std::string fileName_;
  sqlite3* connection_ = nullptr;
  // Prepared once and run again and again: preparing is much of a small statement's cost.
  std::unordered_map<std::string, sqlite3_stmt*> statements_;
  std::shared_ptr<DatabaseReader> lastReader_;
};

// The set-up pattern of the screens that use the database: points `database` at `fileName` in
// `directory`, then connects, creating the file first when it is missing. False when it could not.
bool OpenInDirectory(LocalDatabase& database, const std::filesystem::path& directory,
                     const std::string& fileName);

}  // namespace brisk::app
