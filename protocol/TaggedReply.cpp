/*
 * Writes tagged replies pair by pair and takes them apart again by plain text search, without any
 * escaping, so separators inside values have to be refused beforehand.
 */
#include "protocol/TaggedReply.h"

namespace brisk::protocol {

// The search ignores tag boundaries: "ID:" also matches inside "UserID:7|Name:Ann" and gives "7".
std::string GetDataValue(std::string_view data, std::string_view index) {
  const auto at = data.find(index);
  if (at == std::string_view::npos) return {};
  auto value = data.substr(at + index.size());
  if (const auto bar = value.find('|'); bar != std::string_view::npos) value = value.substr(0, bar);
  return std::string(value);
}

// The pieces are views into the caller's text, which must outlive them; "a;;b;c" gives "a" and
// "b".
std::vector<std::string_view> SplitRecords(std::string_view reply) {
  std::vector<std::string_view> records;
  for (auto end = reply.find(';'); end != std::string_view::npos; end = reply.find(';')) {
    if (end > 0) records.push_back(reply.substr(0, end));
    reply.remove_prefix(end + 1);
  }
  return records;
}

std::string TaggedValueProblem(std::string_view value) {
  if (value.find('|') != std::string_view::npos) return "must not contain the character \"|\"";
  if (value.find(';') != std::string_view::npos) return "must not contain the character \";\"";
  return {};
}

TaggedReplyBuilder& TaggedReplyBuilder::Add(std::string_view key, std::string_view value) {
  if (recordOpen_) text_ += '|';
  text_ += key;
  text_ += value;
  recordOpen_ = true;
  return *this;
}

TaggedReplyBuilder& TaggedReplyBuilder::EndRecord() {
  text_ += ';';
  // Without this reset the next record would start with "|".
  recordOpen_ = false;
  return *this;
}

}  // namespace brisk::protocol
