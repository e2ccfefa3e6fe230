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

std::shared_ptr<LocalDatabase> CompetitionDatabase(const std::filesystem::path& dataDirectory) {
  std::shared_ptr<LocalDatabase> db = LocalDatabase::Shared();
  db->SetDirectory(dataDirectory);
  db->SetFileName(kDatabaseFileName);
  return db;
}

}  // namespace brisk::app::competitions
