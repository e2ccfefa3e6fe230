#pragma once
// multipart/form-data bodies (RFC 7578), as a browser sends a form with a file: each part's
// field name, file name, type and bytes. The parts view into the body, which must outlive them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brisk::server {

struct MultipartPart {
  std::string name;         // the form field's name
  std::string fileName;     // empty for a text field; a browser's file name otherwise (never a path to use)
  std::string contentType;  // as the browser said; text/plain when it said nothing
  std::string_view bytes;
  bool IsFile() const { return !fileName.empty(); }
};

// A form of more parts, or a part's header of more bytes, is refused as malformed.
inline constexpr std::size_t kMaxMultipartParts = 64;
inline constexpr std::size_t kMaxPartHeaderBytes = 4096;

// The boundary of a "multipart/form-data; boundary=..." Content-Type, or nullopt for another type
// or a boundary that RFC 2046 does not allow.
std::optional<std::string> MultipartBoundary(std::string_view contentType);
// The parts of `body` between `boundary` lines; nullopt when the body is not a whole, well-formed
// multipart body (no closing boundary, a part without a name, too many parts).
std::optional<std::vector<MultipartPart>> ParseMultipart(std::string_view body, std::string_view boundary);

}  // namespace brisk::server
