#pragma once
// One competition as the app holds it, every field text: a catalogue record from the server, a row
// of CompetitionInfo or EnteredCompetition, and what the card routines pass along.

#include <string>
#include <vector>

#include "app/core/DatabaseSchema.h"
#include "protocol/ReplyRecords.h"

namespace brisk::app {
class DatabaseReader;
}

namespace brisk::app::competitions {

struct CompetitionRecord {
  std::string ID;
  std::string CompName;
  std::string CompEndDate;  // year-month-day-hour-minute-second on the phone's clock
  std::string TicketAmount;
  std::string CompDescription;
  std::string CompQuestion;
  std::string CompAnswer;
  std::string CompRules;
  // The picture: its file name on the server in a catalogue record, its cached absolute path in
  // the local tables.
  std::string UILocation;
  std::string CompEnded = "false";  // "false" or "true"
  std::string NumEntries;           // entered competitions only

  // A competition of the server's catalogue, not yet ended.
  static CompetitionRecord FromCatalogue(protocol::CatalogueRecord record);
  // The current row of `row`; a column the table lacks reads as empty text.
  static CompetitionRecord FromRow(const DatabaseReader& row);
  // The CompetitionInfo row of this competition, in the table's column order.
  std::vector<ColumnValue> CompetitionInfoRow() const;
};

}  // namespace brisk::app::competitions
