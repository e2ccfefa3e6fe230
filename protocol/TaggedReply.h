#pragma once
// The tagged reply: "Key:value" pairs joined by "|", list records each followed by ";",
// and "No Data" for an empty list.

#include <string>
#include <string_view>
#include <vector>

namespace brisk::protocol {

inline constexpr std::string_view kNoData = "No Data";

// The value after the first occurrence of `index` in `data`, up to the next "|" or the end;
// empty when `index` does not occur. No trimming, no decoding.
std::string GetDataValue(std::string_view data, std::string_view index);

// The records of a list reply: the pieces before each ";" in order, empty pieces skipped.
// The piece after the last ";" is not a record.
std::vector<std::string_view> SplitRecords(std::string_view reply);

// Why a value cannot travel in a tagged reply, or empty when it can: it must hold neither "|" nor ";".
std::string TaggedValueProblem(std::string_view value);

// Builds a reply pair by pair; the writer makes sure each value passed TaggedValueProblem.
class TaggedReplyBuilder {
 public:
  // Appends "key" + value, with a "|" before it unless it starts the record. `key` includes its colon.
  TaggedReplyBuilder& Add(std::string_view key, std::string_view value);
  // Ends the current record with ";" so the next pair starts a new one.
  TaggedReplyBuilder& EndRecord();
  const std::string& Text() const { return text_; }
  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
  bool recordOpen_ = false;
};

}  // namespace brisk::protocol
