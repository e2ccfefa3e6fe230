#include "app/core/Totals.h"

#include <charconv>

namespace brisk::app {

std::int32_t ParseTotal(std::string_view text) {
  std::int32_t value = 0;
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  // from_chars takes no leading "+"; a stored total never has one, but a typed or sent one might.
  if (begin != end && *begin == '+') {
    ++begin;
    if (begin != end && *begin == '-') return 0;
  }
  const auto [stop, error] = std::from_chars(begin, end, value);
  if (error != std::errc{} || stop != end || begin == end) return 0;
  return value;
}

std::string FormatTotal(std::int32_t value) { return std::to_string(value); }

}  // namespace brisk::app
