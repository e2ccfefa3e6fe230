// The multipart/form-data parser. Properties: whatever the body and the Content-Type, it answers
// without a fault; every part it finds has a name and its bytes lie inside the body; and a form
// it finds is at most kMaxMultipartParts parts.

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "server/http/MultipartForm.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The input's first line is the Content-Type; the rest is the body.
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto newline = input.find('\n');
  if (newline == std::string_view::npos) return 0;
  const auto boundary = brisk::server::MultipartBoundary(input.substr(0, newline));
  if (!boundary) return 0;
  const auto body = input.substr(newline + 1);
  const auto parts = brisk::server::ParseMultipart(body, *boundary);
  if (!parts) return 0;
  if (parts->size() > brisk::server::kMaxMultipartParts) std::abort();
  for (const auto& part : *parts) {
    const bool inside = part.bytes.data() >= body.data() && part.bytes.data() + part.bytes.size() <= body.data() + body.size();
    if (part.name.empty() || !inside) {
      std::fprintf(stderr, "a part without a name or outside the body\n");
      std::abort();
    }
  }
  return 0;
}
