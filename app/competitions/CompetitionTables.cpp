#include "app/competitions/CompetitionTables.h"

namespace brisk::app::competitions {

TableSchema CompetitionInfoSchema() {
  TableSchema schema{std::string(kCompetitionInfo), {}};
  for (const char* column : {"ID", "CompName", "CompEndDate", "TicketAmount", "CompDescription", "CompQuestion",
                             "CompAnswer", "CompRules", "UILocation", "CompEnded"}) {
    schema.fields.push_back(SchemaField{column, FieldType::Varchar, 100, false, false, false});
  }
  return schema;
}

}  // namespace brisk::app::competitions
