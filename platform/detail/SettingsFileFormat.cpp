/*
 * Turns a settings map into lines of text and back. FormatSettingsFile() writes each entry as kind
 * word, key and value, escaped so that an entry stays on one line. ParseSettingsFile() cuts the
 * text at newlines and gives each line to ParseLine(), which splits it, undoes the escapes and
 * stores the typed value. AppendEscaped() and Unescape() must change together, or files already
 * written stop reading back.
 */
#include "platform/detail/SettingsFileFormat.h"

#include <charconv>
#include <optional>

namespace brisk::platform::detail {
namespace {

constexpr std::string_view kHeader = "# Brisklane settings: one value per line, \"text KEY=VALUE\" or \"int KEY=VALUE\".\n";
constexpr std::string_view kTextKind = "text";
constexpr std::string_view kIntKind = "int";

void AppendEscaped(std::string& out, std::string_view text, bool isKey) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const char ch : text) {
    // As a signed char, bytes from 0x80 up would be negative and pass for control characters
    // below; unsigned, UTF-8 text goes through unchanged.
    const auto c = static_cast<unsigned char>(ch);
    if (ch == '\\') {
      out += "\\\\";
    } else if (ch == '\n') {
      out += "\\n";
    } else if (ch == '\r') {
      // Only a key needs this, since the value runs to the line's end: key "a=b" with text "x=y"
      // is written as "a\=b=x=y".
      out += "\\r";
    } else if (ch == '=' && isKey) {
      out += "\\=";
    } else if (c < 0x20 || c == 0x7F) {
      // Exactly two digits follow, so byte 0x01 before the text "2" gives "\x012" and reads back
      // unambiguously.
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += ch;
    }
  }
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

struct Unescaped {
  std::string text;
  std::size_t consumed = 0;  // bytes of the input read, up to and including a stop "=" when asked
};

// Undoes AppendEscaped. With `stopAtEquals`, ends at the first unescaped "=" (the key's end);
// nullopt on a broken escape or, for a key, a missing "=".
std::optional<Unescaped> Unescape(std::string_view text, bool stopAtEquals) {
  Unescaped result;
  std::size_t i = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '=' && stopAtEquals) {
      // For "ab=5" this is 3, so the caller finds the value "5" right behind it.
      result.consumed = i + 1;
      return result;
    }
    if (c != '\\') {
      result.text += c;
      continue;
    }
    if (++i >= text.size()) return std::nullopt;
    switch (text[i]) {
      case '\\': result.text += '\\'; break;
      case 'n': result.text += '\n'; break;
      case 'r': result.text += '\r'; break;
      case '=': result.text += '='; break;
      case 'x': {
        // i stands on the "x" and both digits must still follow. "\x41" gives 4 * 16 + 1 = 65, the
        // letter A; "\x4" is broken.
        if (i + 2 >= text.size()) return std::nullopt;
        const int hi = HexValue(text[i + 1]);
        const int lo = HexValue(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        result.text += static_cast<char>(hi * 16 + lo);
        i += 2;
        break;
      }
      default: return std::nullopt;
    }
  }
  if (stopAtEquals) return std::nullopt;
  result.consumed = i;
  return result;
}

std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars succeeds on a mere leading number: "12a" gives 12 with end at the "a", so the end
  // is checked too. Numbers outside int's range and a leading "+" are refused as well.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// One line into `values`; empty text on success, else why the line was skipped.
std::string ParseLine(std::string_view line, SettingsMap& values) {
  const std::size_t space = line.find(' ');
  if (space == std::string_view::npos) return "no kind word";
  const std::string_view kind = line.substr(0, space);
  if (kind != kTextKind && kind != kIntKind) return "unknown kind \"" + std::string(kind) + "\"";
  const std::string_view rest = line.substr(space + 1);
  const auto key = Unescape(rest, true);
  if (!key) return "broken key";
  const auto value = Unescape(rest.substr(key->consumed), false);
  if (!value) return "broken value";
  if (kind == kTextKind) {
    // A key that comes twice keeps its last readable line, even when the kinds differ.
    values.insert_or_assign(key->text, SettingsValue(value->text));
    return {};
  }
  const auto number = ParseInt(value->text);
  // Returns before the map is touched, so a bad number leaves an earlier value of that key
  // standing.
  if (!number) return "integer expected";
  values.insert_or_assign(key->text, SettingsValue(*number));
  return {};
}

}  // namespace

std::string FormatSettingsFile(const SettingsMap& values) {
  std::string out(kHeader);
  for (const auto& [key, value] : values) {
    if (const auto* text = std::get_if<std::string>(&value)) {
      out += kTextKind;
      out += ' ';
      AppendEscaped(out, key, true);
      out += '=';
      AppendEscaped(out, *text, false);
    } else {
      out += kIntKind;
      out += ' ';
      AppendEscaped(out, key, true);
      out += '=';
      out += std::to_string(std::get<int>(value));
    }
    out += '\n';
  }
  return out;
}

ParsedSettingsFile ParseSettingsFile(std::string_view text) {
  ParsedSettingsFile parsed;
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const std::size_t end = text.find('\n');
    // Without a newline, end is npos and substr takes all that is left, so an unfinished last line
    // is still read.
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (line.empty() || line.front() == '#') continue;
    const std::string why = ParseLine(line, parsed.values);
    if (!why.empty()) parsed.badLines.push_back("line " + std::to_string(lineNumber) + ": " + why);
  }
  return parsed;
}

}  // namespace brisk::platform::detail
