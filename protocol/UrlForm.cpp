/*
 * Turns lists of named text fields into form bodies and back. Encode escapes each name and value
 * before joining them, and Decode splits at "&" and "=" before unescaping, so these characters
 * survive inside a field.
 */
#include "protocol/UrlForm.h"

namespace brisk::protocol {
namespace {

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.' || c == '~';
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string FormEscape(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    // Plain char may be signed; a byte such as 0xC3 would then be negative, and the shift below
    // would index outside kHex.
    const auto c = static_cast<unsigned char>(ch);
    if (IsUnreserved(c)) {
      out += ch;
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

std::optional<std::string> FormUnescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%') {
      // Two digits must follow: for "%4", 0 + 2 reaches the size 2 and the text is refused, while
      // "%2F" gives 2 * 16 + 15 = 47, a "/".
      if (i + 2 >= text.size()) return std::nullopt;
      const int hi = HexDigit(text[i + 1]);
      const int lo = HexDigit(text[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

UrlForm& UrlForm::Add(std::string name, std::string value) {
  fields_.emplace_back(std::move(name), std::move(value));
  return *this;
}

std::string UrlForm::Encode() const {
  std::string body;
  for (const auto& [name, value] : fields_) {
    // Even a pair of empty texts adds "=", so an empty body means this is the first pair.
    if (!body.empty()) body += '&';
    body += FormEscape(name);
    body += '=';
    body += FormEscape(value);
  }
  return body;
}

// The returned view points into the stored field, so it must not be used after the form is changed
// or destroyed.
std::optional<std::string_view> UrlForm::Find(std::string_view name) const {
  for (const auto& [fieldName, value] : fields_) {
    if (fieldName == name) return std::string_view(value);
  }
  return std::nullopt;
}

std::optional<UrlForm> UrlForm::Decode(std::string_view body) {
  UrlForm form;
  while (!body.empty()) {
    const auto amp = body.find('&');
    const auto pair = body.substr(0, amp);
    body = amp == std::string_view::npos ? std::string_view{} : body.substr(amp + 1);
    if (pair.empty()) continue;
    const auto eq = pair.find('=');
    auto name = FormUnescape(pair.substr(0, eq));
    // A pair without "=" is a name with an empty value: "a=1&&b" gives a = "1" and b = "".
    auto value = FormUnescape(eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1));
    if (!name || !value) return std::nullopt;
    form.Add(std::move(*name), std::move(*value));
  }
  return form;
}

}  // namespace brisk::protocol
