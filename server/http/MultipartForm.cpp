/*
 * Splits a form body into parts without copying their bytes. The caller first takes the boundary
 * from the Content-Type, then passes it with the body to the parser, which walks from delimiter to
 * delimiter. For each part it cuts out the header block, reads the name, file name and type from
 * it, and records a view of the bytes up to the next delimiter. One malformed part rejects the
 * whole body.
 */
#include "server/http/MultipartForm.h"

#include <algorithm>
#include <cctype>

namespace brisk::server {
namespace {

constexpr std::size_t kMaxBoundaryLength = 70;

// The cast matters: std::tolower is undefined for a negative char, which bytes above 127 can be.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) { return Lower(a) == Lower(b); });
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The value of `parameter` in a header value's "; name=value" list: quoted (with \" escapes) or bare.
std::optional<std::string> Parameter(std::string_view value, std::string_view parameter) {
  const auto skipSpaces = [&](std::size_t i) {
    while (i < value.size() && (value[i] == ' ' || value[i] == '\t')) ++i;
    return i;
  };
  // Whatever precedes the first ';' is skipped, so for form-data; name="a" the scan starts at
  // name. Without a ';' the loop never runs.
  std::size_t i = value.find(';');
  while (i != std::string_view::npos && i < value.size()) {
    i = skipSpaces(i + 1);
    const auto nameStart = i;
    while (i < value.size() && value[i] != '=' && value[i] != ';') ++i;
    // A parameter without '=' ends the search, even if the wanted one would follow it.
    if (i >= value.size() || value[i] != '=') return std::nullopt;
    const auto name = Trim(value.substr(nameStart, i - nameStart));
    i = skipSpaces(i + 1);
    std::string parsed;
    if (i < value.size() && value[i] == '"') {
      for (++i; i < value.size() && value[i] != '"'; ++i) {
        // Steps over the backslash so that the character after it is taken literally and an
        // escaped quote does not end the value.
        if (value[i] == '\\' && i + 1 < value.size()) ++i;
        parsed += value[i];
      }
      if (i >= value.size()) return std::nullopt;  // an unclosed quote
      i = skipSpaces(i + 1);
    } else {
      const auto end = std::min(value.find(';', i), value.size());
      parsed = std::string(Trim(value.substr(i, end - i)));
      i = end;
    }
    // Equal length plus a matching prefix is equality without regard to case; a longer name that
    // merely begins with the wanted one is passed over.
    if (name.size() == parameter.size() && StartsWithNoCase(name, parameter)) return parsed;
    // After a quoted value only another ';' or the end may follow.
    if (i < value.size() && value[i] != ';') return std::nullopt;
  }
  return std::nullopt;
}

bool IsBoundaryCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || std::string_view("'()+_,-./:=? ").find(c) != std::string_view::npos;
}

// Reads one part's header lines into `part`; false when they are malformed.
bool ReadPartHeader(std::string_view header, MultipartPart& part) {
  bool named = false;
  part.contentType = "text/plain";
  while (!header.empty()) {
    const auto end = header.find("\r\n");
    const auto line = header.substr(0, end);
    // The last line has no line break, since the caller cuts the block before the blank line; the
    // remainder then becomes empty and the loop ends.
    header = end == std::string_view::npos ? std::string_view{} : header.substr(end + 2);
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) return false;
    const auto field = Trim(line.substr(0, colon));
    const auto value = Trim(line.substr(colon + 1));
    if (field.size() == 19 && StartsWithNoCase(field, "content-disposition")) {
      if (!StartsWithNoCase(value, "form-data")) return false;
      auto name = Parameter(value, "name");
      if (!name || name->empty()) return false;
      part.name = std::move(*name);
      // A missing file name is stored as empty, which makes IsFile() false.
      part.fileName = Parameter(value, "filename").value_or("");
      named = true;
    } else if (field.size() == 12 && StartsWithNoCase(field, "content-type")) {
      part.contentType = std::string(value);
    }
  }
  // Other header fields are ignored, but a part without a usable Content-Disposition is refused.
  return named;
}

// Where the next delimiter line starts at or after `from`: "\r\n--boundary" followed by "\r\n" or,
// for the last, "--"; the same bytes followed by anything else are a part's own.
std::size_t NextDelimiter(std::string_view body, std::string_view between, std::size_t from) {
  for (auto at = body.find(between, from); at != std::string_view::npos; at = body.find(between, at + 1)) {
    // Near the end of the body this view is shorter than two bytes and matches neither ending.
    const auto next = body.substr(at + between.size(), 2);
    if (next == "\r\n" || next == "--") return at;
  }
  return std::string_view::npos;
}

}  // namespace

std::optional<std::string> MultipartBoundary(std::string_view contentType) {
  if (!StartsWithNoCase(Trim(contentType), "multipart/form-data")) return std::nullopt;
  auto boundary = Parameter(contentType, "boundary");
  if (!boundary || boundary->empty() || boundary->size() > kMaxBoundaryLength || boundary->back() == ' ' ||
      !std::all_of(boundary->begin(), boundary->end(), IsBoundaryCharacter)) {
    return std::nullopt;
  }
  return boundary;
}

std::optional<std::vector<MultipartPart>> ParseMultipart(std::string_view body, std::string_view boundary) {
  const std::string delimiter = "--" + std::string(boundary);
  // The line break before a delimiter belongs to the delimiter, so it is not counted among the
  // part's bytes.
  const std::string between = "\r\n" + delimiter;
  // The preamble before the first delimiter is ignored, as RFC 2046 says.
  std::size_t at = body.substr(0, delimiter.size()) == delimiter ? 0 : NextDelimiter(body, between, 0);
  if (at == std::string_view::npos) return std::nullopt;
  at += at == 0 ? delimiter.size() : between.size();
  std::vector<MultipartPart> parts;
  for (;;) {
    const auto after = body.substr(at);
    if (after.substr(0, 2) == "--") return parts;  // the closing delimiter; the epilogue is ignored
    // The closing delimiter is tested first, so exactly 64 parts are accepted and only a 65th is
    // refused.
    if (after.substr(0, 2) != "\r\n" || parts.size() == kMaxMultipartParts) return std::nullopt;
    const auto headerStart = at + 2;
    const auto headerEnd = body.find("\r\n\r\n", headerStart);
    if (headerEnd == std::string_view::npos || headerEnd - headerStart > kMaxPartHeaderBytes) return std::nullopt;
    MultipartPart part;
    if (!ReadPartHeader(body.substr(headerStart, headerEnd - headerStart), part)) return std::nullopt;
    // Four bytes skip the blank line. An empty part still has the delimiter's own line break after
    // it, so the search finds it right here and the view has length zero.
    const auto bytesStart = headerEnd + 4;
    const auto bytesEnd = NextDelimiter(body, between, bytesStart);
    if (bytesEnd == std::string_view::npos) return std::nullopt;
    part.bytes = body.substr(bytesStart, bytesEnd - bytesStart);
    parts.push_back(std::move(part));
    // Leaves the position just behind the boundary text, where the next pass expects either a line
    // break or the closing "--".
    at = bytesEnd + between.size();
  }
}

}  // namespace brisk::server
