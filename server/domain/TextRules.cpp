#include "server/domain/TextRules.h"

#include <algorithm>

#include "protocol/TaggedReply.h"

namespace brisk::server {
namespace {

std::size_t CharacterCount(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

bool IsDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::int64_t> ParseBounded(std::string_view text, std::int64_t max) {
  if (!IsDigits(text)) return std::nullopt;
  std::int64_t value = 0;
  for (const char c : text) {
    const int digit = c - '0';
    if (value > (max - digit) / 10) return std::nullopt;  // checked before it could overflow
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace

std::string FieldProblem(std::string_view label, std::string_view value, std::size_t maxLength,
                         std::span<const std::string_view> laterTags) {
  const std::string name(label);
  if (CharacterCount(value) > maxLength) {
    return name + " is too long (at most " + std::to_string(maxLength) + " characters)";
  }
  if (std::any_of(value.begin(), value.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; })) {
    return name + " must not contain control characters such as a line break";
  }
  if (auto problem = protocol::TaggedValueProblem(value); !problem.empty()) return name + " " + problem;
  for (const auto tag : laterTags) {
    if (value.find(tag) != std::string_view::npos) {
      return name + " must not contain the text \"" + std::string(tag) + "\"";
    }
  }
  return {};
}

std::span<const std::string_view> TagsAfter(std::span<const std::string_view> order, std::string_view tag) {
  const auto at = std::find(order.begin(), order.end(), tag);
  if (at == order.end()) return order;
  return order.subspan(static_cast<std::size_t>(at - order.begin()) + 1);
}

std::string_view TrimSpaces(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::string EmailKey(std::string_view email) {
  std::string key(TrimSpaces(email));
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
  return local.front() != '.' && local.back() != '.' && local.find("..") == std::string_view::npos;
}

std::optional<std::int64_t> ParseTotal(std::string_view text) { return ParseBounded(text, kMaxTotal); }

std::optional<std::int64_t> ParseId(std::string_view text) {
  auto id = ParseBounded(text, std::int64_t{999'999'999'999'999'999});
  if (id && *id == 0) return std::nullopt;
  return id;
}

}  // namespace brisk::server
