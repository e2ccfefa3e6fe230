#pragma once
// A forward-only cursor over the whole result of one query, fetched when the query ran.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brisk::app {

class DatabaseErrorEvent;

class DatabaseReader {
 public:
  using Row = std::vector<std::string>;

  // `errors` receives "No record found" when a value is asked with no current row; it must
  // outlive the reader.
  DatabaseReader(std::vector<std::string> columns, std::vector<Row> rows, DatabaseErrorEvent& errors);

  // Moves to the next row: true while there is one; after the last row false, and the rows are freed.
  bool NextRow();
  // The text of `column` (matched without regard to case) in the current row; SQL NULL reads as
  // empty text. nullopt, with the failure on the error event, when there is no current row or no
  // such column.
  std::optional<std::string> GetTextValue(std::string_view column) const;

  // The result's column names, as the query named them.
  const std::vector<std::string>& Columns() const { return columns_; }

 private:
  std::vector<std::string> columns_;
  std::vector<Row> rows_;
  std::size_t next_ = 0;                 // the row NextRow() moves to
  std::optional<std::size_t> current_;   // the current row, if any
  DatabaseErrorEvent* errors_;
};

}  // namespace brisk::app
