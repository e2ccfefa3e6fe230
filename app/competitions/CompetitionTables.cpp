/*
 * Defines the columns of both competition tables in one place and points the shared database
 * object at the file that holds them. Every column is text, so counts and dates are stored as
 * strings too.
 */
#include "app/competitions/CompetitionTables.h"

namespace brisk::app::competitions {

namespace {

TableSchema TextSchema(std::string_view table, std::initializer_list<const char*> columns) {
  TableSchema schema{std::string(table), {}};
  // The same type, length and unset flags go to each column; only the name differs.
  for (const char* column : columns) schema.fields.push_back(SchemaField{column, FieldType::Varchar, 100, false, false, false});
  return schema;
}

}  // namespace

TableSchema CompetitionInfoSchema() {
  return TextSchema(kCompetitionInfo, {"ID", "CompName", "CompEndDate", "TicketAmount", "CompDescription",
                                       "CompQuestion", "CompAnswer", "CompRules", "UILocation", "CompEnded"});
}

TableSchema EnteredCompetitionSchema() {
  return TextSchema(kEnteredCompetition,
                    {"ID", "CompName", "CompEndDate", "TicketAmount", "CompDescription", "CompQuestion", "CompAnswer",
                     "CompRules", "UILocation", "NumEntries", "CompEnded"});
}

std::shared_ptr<LocalDatabase> CompetitionDatabase(const std::filesystem::path& dataDirectory) {
  std::shared_ptr<LocalDatabase> db = LocalDatabase::Shared();
  // This changes the one shared object, so the directory and file name apply to every holder of
  // it.
  db->SetDirectory(dataDirectory);
  db->SetFileName(kDatabaseFileName);
  return db;
}

}  // namespace brisk::app::competitions
