/*
 * Converts a competition between its three forms: the server's catalogue record, a row read from a
 * local table, and the column/value list for writing CompetitionInfo. All fields stay text, so
 * nothing is parsed or checked here. The column names used for reading and writing have to match
 * those in the table schemas.
 */
#include "app/competitions/CompetitionRecord.h"

#include <algorithm>

#include "app/core/DatabaseReader.h"

namespace brisk::app::competitions {

// Takes the record by value and moves its strings out. CompEnded keeps its default "false" and
// NumEntries stays empty, as neither is taken from the catalogue.
CompetitionRecord CompetitionRecord::FromCatalogue(protocol::CatalogueRecord record) {
  CompetitionRecord competition;
  competition.ID = std::move(record.id);
  competition.CompName = std::move(record.compName);
  competition.CompEndDate = std::move(record.compEndDate);
  competition.TicketAmount = std::move(record.ticketAmount);
  competition.CompDescription = std::move(record.compDescription);
  competition.CompQuestion = std::move(record.compQuestion);
  competition.CompAnswer = std::move(record.compAnswer);
  competition.CompRules = std::move(record.compRules);
  competition.UILocation = std::move(record.uiLocation);
  return competition;
}

CompetitionRecord CompetitionRecord::FromRow(const DatabaseReader& row) {
  // Asking for a column the result lacks would be reported as a database error.
  auto text = [&row](std::string_view column) {
    const auto& columns = row.Columns();
    if (std::find(columns.begin(), columns.end(), column) == columns.end()) return std::string{};
    // A value the reader gives as nullopt becomes empty text, just like a missing column.
    return row.GetTextValue(column).value_or(std::string{});
  };
  CompetitionRecord competition;
  competition.ID = text("ID");
  competition.CompName = text("CompName");
  competition.CompEndDate = text("CompEndDate");
  competition.TicketAmount = text("TicketAmount");
  competition.CompDescription = text("CompDescription");
  competition.CompQuestion = text("CompQuestion");
  competition.CompAnswer = text("CompAnswer");
  competition.CompRules = text("CompRules");
  competition.UILocation = text("UILocation");
  // Replaces the default "false": when the column is missing or has no value, CompEnded ends up
  // empty, not "false".
  competition.CompEnded = text("CompEnded");
  competition.NumEntries = text("NumEntries");
  return competition;
}

// NumEntries is left out because CompetitionInfo has no such column.
std::vector<ColumnValue> CompetitionRecord::CompetitionInfoRow() const {
  return {{"ID", ID},
          {"CompName", CompName},
          {"CompEndDate", CompEndDate},
          {"TicketAmount", TicketAmount},
          {"CompDescription", CompDescription},
          {"CompRules", CompRules},
          {"UILocation", UILocation},
          {"CompEnded", CompEnded},
          {"CompQuestion", CompQuestion},
          {"CompAnswer", CompAnswer}};
}

}  // namespace brisk::app::competitions
