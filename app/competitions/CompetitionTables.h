#pragma once
// The two tables of the local database and the columns they are made with.

#include <filesystem>
#include <memory>
#include <string_view>

#include "app/core/DatabaseSchema.h"
#include "app/core/LocalDatabase.h"

namespace brisk::app::competitions {

inline constexpr char kDatabaseFileName[] = "Brisklane.db";
inline constexpr std::string_view kCompetitionInfo = "CompetitionInfo";
inline constexpr std::string_view kEnteredCompetition = "EnteredCompetition";

// CompetitionInfo: ID, CompName, CompEndDate, TicketAmount, CompDescription, CompQuestion,
// CompAnswer, CompRules, UILocation, CompEnded; each VARCHAR(100) without flags.
TableSchema CompetitionInfoSchema();
// EnteredCompetition: the same nine competition columns, then NumEntries and CompEnded; each
// VARCHAR(100) without flags.
TableSchema EnteredCompetitionSchema();

// The shared database object, pointed at kDatabaseFileName in `dataDirectory` (it neither opens nor
// creates the file).
std::shared_ptr<LocalDatabase> CompetitionDatabase(const std::filesystem::path& dataDirectory);

}  // namespace brisk::app::competitions
