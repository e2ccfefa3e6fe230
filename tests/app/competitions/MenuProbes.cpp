/*
 * Reads the state of a running menu from outside, through free functions that keep nothing between
 * calls. One group searches the application's live objects, and the other opens the database file
 * under a data directory with its own short-lived SQLite connection. A test typically runs frames
 * until OpenListReady holds, then compares OpenCards with CachedRows. The last two functions build
 * catalogue text for a test to serve.
 */
#include "MenuProbes.h"

#include <sqlite3.h>

#include <ctime>
#include <stdexcept>

#include "app/competitions/CompetitionTables.h"

namespace brisk::test {
namespace {

std::filesystem::path DatabasePath(const std::filesystem::path& dataDirectory) {
  return dataDirectory / app::competitions::kDatabaseFileName;
}

}  // namespace

app::FadeScreenScript* LoadingScreen(const engine::Application& app) {
  return app.FindComponent<app::FadeScreenScript>();
}

// False rather than a crash while no loading screen exists, so it can be polled from the first
// frame on.
bool OpenListReady(const engine::Application& app) {
  const app::FadeScreenScript* loading = LoadingScreen(app);
  return loading != nullptr && loading->IsOpenCompReady;
}

// Null both when there is no "Manager" object and when it lacks the component.
app::competitions::MainManagerScript* MenuManager(const engine::Application& app) {
  engine::GameObject* manager = app.Find("Manager");
  return manager != nullptr ? manager->GetComponent<app::competitions::MainManagerScript>() : nullptr;
}

// Cards come in child order. They belong to the screen, so fetch them again after loading another
// one.
std::vector<app::competitions::CompUIScript*> OpenCards(const engine::Application& app) {
  std::vector<app::competitions::CompUIScript*> cards;
  engine::GameObject* list = app.Find("OpenCompContentGB");
  if (list == nullptr) return cards;
  for (engine::GameObject* child : list->Children()) {
    if (auto* card = child->GetComponent<app::competitions::CompUIScript>()) cards.push_back(card);
  }
  return cards;
}

std::vector<CachedRow> CachedRows(const std::filesystem::path& dataDirectory, const std::string& table) {
  std::vector<CachedRow> rows;
  sqlite3* db = nullptr;
  // Read-only mode never creates the file, so probing too early leaves no empty database behind.
  if (sqlite3_open_v2(DatabasePath(dataDirectory).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return rows;
  }
  sqlite3_stmt* statement = nullptr;
  // Only the entered table is asked for NumEntries. Other tables get a constant in its place, so
  // the query has six columns either way and text(5) stays valid.
  const std::string entries = table == app::competitions::kEnteredCompetition ? "NumEntries" : "''";
  const std::string sql = "SELECT ID, CompName, CompEndDate, UILocation, CompEnded, " + entries + " FROM " + table;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
    auto text = [statement](int column) {
      const auto* value = sqlite3_column_text(statement, column);
      return value != nullptr ? std::string(reinterpret_cast<const char*>(value)) : std::string{};
    };
    while (sqlite3_step(statement) == SQLITE_ROW) rows.push_back({text(0), text(1), text(2), text(3), text(4), text(5)});
  }
  // If the prepare failed, the statement is still null, which finalize accepts.
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}

// Throws on an SQL error, so a broken set-up stops the test at once. The connection is closed on
// both paths.
void ExecOnDatabase(const std::filesystem::path& dataDirectory, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open(DatabasePath(dataDirectory).c_str(), &db);
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = error != nullptr ? error : "unknown";
    sqlite3_free(error);
    sqlite3_close(db);
    throw std::runtime_error("sqlite: " + message + " in " + sql);
  }
  sqlite3_close(db);
}

// With id "7" and name "Bike" the record starts "ID:7|CompName:Bike|" and the description reads
// "About Bike".
std::string CatalogueRecord(const std::string& id, const std::string& name, const std::string& endDate,
                            const std::string& picture) {
  return "ID:" + id + "|CompName:" + name + "|CompEndDate:" + endDate +
         "|TicketAmount:2|CompDescription:About " + name + "|CompQuestion:Is it true?|CompAnswer:True" +
         "|CompRules:Be kind|UILocation:" + picture;
}

std::string LocalEndDate(std::chrono::system_clock::time_point time, std::chrono::seconds offset) {
  const std::time_t at = std::chrono::system_clock::to_time_t(time + offset);
  std::tm local{};
  // Uses the process's time zone, so the text matches a countdown that reads local time.
  localtime_r(&at, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d-%H-%M-%S", &local);
  return text;
}

}  // namespace brisk::test
