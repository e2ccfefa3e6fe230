/*
 * Walks rows already held in memory and looks values up by column name. NextRow() has to succeed
 * before a value can be read; once it has returned false, reads raise an error and give nullopt.
 */
#include "app/core/DatabaseReader.h"

#include "app/core/DatabaseErrorEvent.h"

namespace brisk::app {
namespace {

// SQLite folds only ASCII letters in names, and so does this.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

DatabaseReader::DatabaseReader(std::vector<std::string> columns, std::vector<Row> rows, DatabaseErrorEvent& errors)
    : columns_(std::move(columns)), rows_(std::move(rows)), errors_(&errors) {}

bool DatabaseReader::NextRow() {
  if (next_ < rows_.size()) {
    // The first call makes row 0 current and leaves next_ at 1.
    current_ = next_++;
    return true;
  }
  current_.reset();
  rows_.clear();
  rows_.shrink_to_fit();
  // With the rows gone the test 0 < 0 fails, so further calls keep returning false.
  next_ = 0;
  return false;
}

std::optional<std::string> DatabaseReader::GetTextValue(std::string_view column) const {
  if (!current_) {
    errors_->Raise("No record found");
    return std::nullopt;
  }
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    // When two columns share a name, the leftmost wins.
    if (SameName(columns_[i], column)) return rows_[*current_][i];
  }
  errors_->Raise("No column " + std::string(column) + " in the result");
  return std::nullopt;
}

}  // namespace brisk::app
