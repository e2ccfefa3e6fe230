#pragma once
// What the main-menu tests read off the menu and its local database, and the catalogue texts
// they have a server answer with.

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/competitions/CompUIScript.h"
#include "app/competitions/MainManagerScript.h"
#include "app/core/FadeScreenScript.h"
#include "engine/Application.h"

namespace brisk::test {

// One row of a competition table as the tests read it back.
struct CachedRow {
  std::string id, name, endDate, uiLocation, ended;
  std::string numEntries;  // EnteredCompetition only
};

// The loading screen's controller, or null.
app::FadeScreenScript* LoadingScreen(const engine::Application& app);
// Whether the open list is ready: the loading screen's flag.
bool OpenListReady(const engine::Application& app);
// The main menu's manager, or null.
app::competitions::MainManagerScript* MenuManager(const engine::Application& app);
// The open list's cards in list order.
std::vector<app::competitions::CompUIScript*> OpenCards(const engine::Application& app);

// Every row of `table` in the local database under `dataDirectory`, in table order, read with
// SQLite directly.
std::vector<CachedRow> CachedRows(const std::filesystem::path& dataDirectory,
                                  const std::string& table = "CompetitionInfo");
// Runs `sql` on that database file directly (test set-up); throws with SQLite's message when it fails.
void ExecOnDatabase(const std::filesystem::path& dataDirectory, const std::string& sql);

// A competition record of a catalogue reply, each pair as the server writes it.
std::string CatalogueRecord(const std::string& id, const std::string& name, const std::string& endDate,
                            const std::string& picture);
// The local "YYYY-MM-DD-hh-mm-ss" text of `time` plus `offset`.
std::string LocalEndDate(std::chrono::system_clock::time_point time, std::chrono::seconds offset);

}  // namespace brisk::test
