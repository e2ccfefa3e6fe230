#pragma once
// Rules for texts that come in from players and the operator: what may travel in a tagged
// reply, sane lengths, e-mail addresses, totals and ids.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace brisk::server {

// Why `value` (called `label` in the message) cannot be stored, or empty text when it can: not
// well-formed UTF-8, longer than `maxLength` characters (code points), a control character (C0,
// DEL, C1, U+2028, U+2029), a text direction control (U+202A to U+202E, U+2066 to U+2069), "|"
// or ";", or one of `laterTags`.
std::string FieldProblem(std::string_view label, std::string_view value, std::size_t maxLength,
                         std::span<const std::string_view> laterTags = {});

// The characters (code points) in `text`, or nullopt when it is not well-formed UTF-8.
std::optional<std::size_t> CharacterCount(std::string_view text);
// The first `count` characters of `text`, never cut inside one; stops early at bytes that are
// not well-formed UTF-8.
std::string_view LeadingCharacters(std::string_view text, std::size_t count);

// `text` without its text direction controls: how a name stored before they were refused is shown.
std::string WithoutDirectionControls(std::string_view text);

// The tags of `order` that come after `tag`; all of them when `tag` is not in it.
std::span<const std::string_view> TagsAfter(std::span<const std::string_view> order, std::string_view tag);

// `text` without leading and trailing spaces and tabs.
std::string_view TrimSpaces(std::string_view text);
// The form in which e-mails are compared: trimmed, ASCII letters in lower case.
std::string EmailKey(std::string_view email);
// A plain address: one "@", a local part and a dotted domain of ordinary characters.
bool IsEmailAddress(std::string_view email);

inline constexpr std::int64_t kMaxTotal = 2147483647;
// A decimal integer from 0 to 2147483647 (digits only), or nullopt.
std::optional<std::int64_t> ParseTotal(std::string_view text);
// A positive decimal id, or nullopt.
std::optional<std::int64_t> ParseId(std::string_view text);

}  // namespace brisk::server
