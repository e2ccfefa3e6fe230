/*
 * Checks and normalises incoming text without changing the caller's copy. The functions that
 * count, cut or filter characters walk the text with NextCodePoint, which moves a byte offset on
 * by one code point, so lengths there are in characters, not bytes. The number parsers share
 * ParseBounded and differ in their upper bound and in whether zero passes. Refusals come back as a
 * message, an empty optional or false.
 */
#include "server/domain/TextRules.h"

#include <algorithm>
#include <cstdio>

#include "protocol/TaggedReply.h"
#include "protocol/Utf8.h"

namespace brisk::server {
namespace {

using protocol::NextCodePoint;

// C0 and C1 controls, DEL, and the line and paragraph separators: each breaks a line or a log
// somewhere the text is shown.
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029; }

// The embeddings, overrides and isolates: each makes the text after it read in another order
// than it is stored, so that a name can pass for another.
bool IsDirectionControl(char32_t c) { return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069); }

// Pads to at least four hex digits, as in U+202E; the buffer has room for eight.
std::string CodePointName(char32_t c) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
  return name;
}

bool IsDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Signs, blanks and empty text are refused, while leading zeros pass: "007" gives 7.
std::optional<std::int64_t> ParseBounded(std::string_view text, std::int64_t max) {
  if (!IsDigits(text)) return std::nullopt;
  std::int64_t value = 0;
  for (const char c : text) {
    const int digit = c - '0';
    // For a max of 2147483647 and a value of 214748364, a next digit of 7 gives the limit
    // 214748364 and passes; 8 gives 214748363 and is refused.
    if (value > (max - digit) / 10) return std::nullopt;  // checked before it could overflow
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace

std::optional<std::size_t> CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); ++count) {
    if (!NextCodePoint(text, at)) return std::nullopt;
  }
  return count;
}

std::string_view LeadingCharacters(std::string_view text, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t taken = 0; taken < count && at < text.size(); ++taken) {
    std::size_t next = at;
    // Decoding moves a copy of the offset, so a malformed sequence leaves `at` at the end of the
    // last whole character.
    if (!NextCodePoint(text, next)) break;
    at = next;
  }
  return text.substr(0, at);
}

// Reports one problem at a time, in a fixed order: encoding, length, control characters, direction
// controls, reserved characters, later tags. The scan only notes the controls it meets, so bad
// encoding further on still takes precedence.
std::string FieldProblem(std::string_view label, std::string_view value, std::size_t maxLength,
                         std::span<const std::string_view> laterTags) {
  const std::string name(label);
  bool hasControl = false;
  std::optional<char32_t> directionControl;
  std::size_t characters = 0;
  for (std::size_t at = 0; at < value.size(); ++characters) {
    const auto c = NextCodePoint(value, at);
    if (!c) return name + " is not valid UTF-8 text";
    hasControl = hasControl || IsControl(*c);
    if (!directionControl && IsDirectionControl(*c)) directionControl = *c;
  }
  if (characters > maxLength) return name + " is too long (at most " + std::to_string(maxLength) + " characters)";
  if (hasControl) return name + " must not contain control characters such as a line break";
  if (directionControl) {
    return name + " must not contain text direction controls (" + CodePointName(*directionControl) + ")";
  }
  if (auto problem = protocol::TaggedValueProblem(value); !problem.empty()) return name + " " + problem;
  // A tag is refused anywhere in the value, even inside a longer word.
  for (const auto tag : laterTags) {
    if (value.find(tag) != std::string_view::npos) {
      return name + " must not contain the text \"" + std::string(tag) + "\"";
    }
  }
  return {};
}

std::string WithoutDirectionControls(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t start = at;
    const auto c = NextCodePoint(text, at);
    // Whatever a failed decode did to `at`, the scan resumes one byte after `start`, so the loop
    // always advances and a control right behind the bad byte is still found.
    if (!c) at = start + 1;  // a stray byte is kept as it is: this only takes controls out
    if (!c || !IsDirectionControl(*c)) kept.append(text.substr(start, at - start));
  }
  return kept;
}

std::span<const std::string_view> TagsAfter(std::span<const std::string_view> order, std::string_view tag) {
  const auto at = std::find(order.begin(), order.end(), tag);
  if (at == order.end()) return order;
  // For the order A, B, C and the tag B this leaves C; the last tag leaves an empty span. The
  // result views the caller's array, which must outlive it.
  return order.subspan(static_cast<std::size_t>(at - order.begin()) + 1);
}

std::string_view TrimSpaces(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  // For "  a b " the first is 2 and the last 4, so three characters remain: "a b".
  return text.substr(first, last - first + 1);
}

std::string EmailKey(std::string_view email) {
  std::string key(TrimSpaces(email));
  // Done by hand so that the locale has no say and bytes outside ASCII stay as they are.
  std::transform(key.begin(), key.end(), key.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return key;
}

bool IsEmailAddress(std::string_view email) {
  const auto at = email.find('@');
  if (at == std::string_view::npos || at == 0 || email.find('@', at + 1) != std::string_view::npos) return false;
  const auto local = email.substr(0, at);
  const auto domain = email.substr(at + 1);
  // These limits count bytes, which equal characters in any address that passes the ASCII checks
  // below.
  if (email.size() > 254 || local.size() > 64) return false;
  const auto localChar = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("._%+-'").find(c) != std::string_view::npos;
  };
  const auto domainChar = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
  };
  if (!std::all_of(local.begin(), local.end(), localChar)) return false;
  if (!std::all_of(domain.begin(), domain.end(), domainChar)) return false;
  const auto dot = domain.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == domain.size()) return false;
  if (domain.front() == '-' || domain.front() == '.' || domain.find("..") != std::string_view::npos) return false;
  // front and back need a non-empty local part, which the test for an "@" at position 0 has
  // ensured.
  return local.front() != '.' && local.back() != '.' && local.find("..") == std::string_view::npos;
}

std::optional<std::int64_t> ParseTotal(std::string_view text) { return ParseBounded(text, kMaxTotal); }

std::optional<std::int64_t> ParseId(std::string_view text) {
  // Eighteen nines fit in a signed 64-bit integer with room to spare.
  auto id = ParseBounded(text, std::int64_t{999'999'999'999'999'999});
  // Zero parses as a number but is no id, so "0" and "000" are refused here.
  if (id && *id == 0) return std::nullopt;
  return id;
}

}  // namespace brisk::server
