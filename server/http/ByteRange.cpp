/*
 * Parses a Range header into one inclusive byte range clipped to the file. Whatever fails a check
 * gives nullopt, and the caller then serves the whole file.
 */
#include "server/http/ByteRange.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace brisk::server {
namespace {

// A run of decimal digits that fits, or nullopt (empty, another character, or too large).
std::optional<std::uint64_t> Number(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tests before multiplying, so the value cannot wrap: 1844674407370955161 may still take the
    // digit 5, which gives the 64-bit maximum, but not 6.
    if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

bool StartsWithBytesUnit(std::string_view header) {
  constexpr std::string_view kUnit = "bytes=";
  return header.size() >= kUnit.size() && std::equal(kUnit.begin(), kUnit.end(), header.begin(), [](char a, char b) {
           return a == std::tolower(static_cast<unsigned char>(b));
         });
}

}  // namespace

std::optional<ByteRange> SingleByteRange(std::string_view header, std::uint64_t size) {
  while (!header.empty() && (header.back() == ' ' || header.back() == '\t')) header.remove_suffix(1);
  // An empty file has no last byte, and size - 1 below would wrap around.
  if (size == 0 || !StartsWithBytesUnit(header)) return std::nullopt;
  const std::string_view bounds = header.substr(6);
  const auto dash = bounds.find('-');
  if (dash == std::string_view::npos || bounds.find(',') != std::string_view::npos) return std::nullopt;
  const std::string_view from = bounds.substr(0, dash);
  const std::string_view to = bounds.substr(dash + 1);
  // Suffix form: of 1000 bytes, "bytes=-200" gives 800 to 999, and "bytes=-5000" is clipped to 0
  // to 999.
  if (from.empty()) {
    const auto suffix = Number(to);
    if (!suffix || *suffix == 0) return std::nullopt;
    return ByteRange{size - std::min(*suffix, size), size - 1};
  }
  const auto first = Number(from);
  if (!first || *first >= size) return std::nullopt;
  if (to.empty()) return ByteRange{*first, size - 1};
  const auto last = Number(to);
  if (!last || *last < *first) return std::nullopt;
  // A last byte past the end is clipped: "bytes=900-5000" of 1000 bytes gives 900 to 999.
  return ByteRange{*first, std::min(*last, size - 1)};
}

}  // namespace brisk::server
