#pragma once
// URL-encoded forms (application/x-www-form-urlencoded), as both programs send and read them.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brisk::protocol {

inline constexpr std::string_view kFormContentType = "application/x-www-form-urlencoded";

// Percent-encodes everything but unreserved characters; a space becomes "+".
std::string FormEscape(std::string_view text);
// Undoes FormEscape; nullopt for a malformed "%" sequence.
std::optional<std::string> FormUnescape(std::string_view text);

// An ordered list of text fields; the order fields are added in is the order they are sent in.
class UrlForm {
 public:
  using Field = std::pair<std::string, std::string>;

  // Appends a field; the same name may appear more than once.
  UrlForm& Add(std::string name, std::string value);
  // The body to send: "name=value" pairs joined by "&", both sides escaped.
  std::string Encode() const;
  // The first value under `name`, or nullopt.
  std::optional<std::string_view> Find(std::string_view name) const;
  // The first value under `name`, or empty text.
  std::string_view Get(std::string_view name) const { return Find(name).value_or(std::string_view{}); }
  const std::vector<Field>& Fields() const { return fields_; }

  // Parses a received body; nullopt when an escape sequence is malformed.
  static std::optional<UrlForm> Decode(std::string_view body);

 private:
  std::vector<Field> fields_;
};

}  // namespace brisk::protocol
