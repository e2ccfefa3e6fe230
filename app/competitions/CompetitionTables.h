#pragma once
// The two tables of the local database and the columns they are made with.

#include <string_view>

#include "app/core/DatabaseSchema.h"

namespace brisk::app::competitions {

inline constexpr char kDatabaseFileName[] = "Brisklane.db";
inline constexpr std::string_view kCompetitionInfo = "CompetitionInfo";
inline constexpr std::string_view kEnteredCompetition = "EnteredCompetition";

// CompetitionInfo: ID, CompName, CompEndDate, TicketAmount, CompDescription, CompQuestion,
// CompAnswer, CompRules, UILocation, CompEnded; each VARCHAR(100) without flags.
TableSchema CompetitionInfoSchema();

}  // namespace brisk::app::competitions
