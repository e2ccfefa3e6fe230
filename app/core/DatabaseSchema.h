#pragma once
// The shapes the local database's operations take: a table's schema, column/value pairs and the
// single-column condition of an update, delete or select.

#include <string>
#include <vector>

namespace brisk::app {

// A column's declared type; the numbers are the ones the schema descriptions use.
enum class FieldType { Integer = 1, String = 2, Text = 3, Varchar = 4 };

struct SchemaField {
  std::string name;
  FieldType type = FieldType::Varchar;
  int size = 100;  // written in parentheses after the type word; 0 or less leaves it out
  bool notNull = false;
  bool primaryKey = false;
  bool unique = false;
};

struct TableSchema {
  std::string name;
  std::vector<SchemaField> fields;  // in column order
};

struct ColumnValue {
  std::string column;
  std::string value;  // always bound as a text parameter
};

enum class Comparison { LessThan = 1, GreaterThan = 2, EqualTo = 3 };

struct Condition {
  std::string column;
  std::string value;  // bound as a text parameter
  Comparison kind = Comparison::EqualTo;
};

// "INT", "STRING", "TEXT" or "VARCHAR".
const char* TypeWord(FieldType type);
// "<", ">" or "=".
const char* OperatorText(Comparison kind);

}  // namespace brisk::app
