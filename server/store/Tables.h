#pragma once
// The tables both stores hold, column by column, for moving a whole database from one store to
// the other. The first column of each table is its key.

#include <optional>
#include <string>
#include <vector>

namespace brisk::server {

enum class ColumnKind { Integer, Text, Bytes };

struct Column {
  std::string name;
  ColumnKind kind = ColumnKind::Integer;
};

struct Table {
  std::string name;
  std::vector<Column> columns;
  // The schema makes this table's one row itself; a copy replaces it.
  bool schemaMadeRow = false;
};

// One row's values in column order: integers in decimal, texts as stored, bytes raw; nullopt is NULL.
using RowValues = std::vector<std::optional<std::string>>;

// Every table, in an order in which each row's references are filled before it.
const std::vector<Table>& StoreTables();

// "a, b, c": the table's column names.
std::string ColumnList(const Table& table);

}  // namespace brisk::server
