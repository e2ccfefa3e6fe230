#include "app/core/Totals.h"

#include <charconv>

namespace brisk::app {

std::optional<std::int32_t> ParseDecimal(std::string_view text) {
  std::int32_t value = 0;
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  // from_chars takes no leading "+"; a stored total never has one, but a typed or sent one might.
  if (begin != end && *begin == '+') {
    ++begin;
    if (begin != end && *begin == '-') return std::nullopt;
  }
  const auto [stop, error] = std::from_chars(begin, end, value);
  if (error != std::errc{} || stop != end || begin == end) return std::nullopt;
  return value;
}

std::int32_t ParseTotal(std::string_view text) { return ParseDecimal(text).value_or(0); }

std::string FormatTotal(std::int32_t value) { return std::to_string(value); }

}  // namespace brisk::app
