// The Range header parser. Property: whatever the header and the file size, an answered range
// lies inside the file, first byte before last.

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "server/http/ByteRange.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first two bytes pick a file size, small or very large; the rest is the header value.
  if (size < 2) return 0;
  const std::uint64_t fileSize = data[0] & 0x80 ? (std::uint64_t{data[1]} << 56) | data[0] : std::uint64_t{data[1]};
  const std::string_view header(reinterpret_cast<const char*>(data + 2), size - 2);
  const auto range = brisk::server::SingleByteRange(header, fileSize);
  if (range && (range->first > range->last || range->last >= fileSize)) {
    std::fprintf(stderr, "range %llu-%llu of a %llu byte file for \"%.*s\"\n",
                 static_cast<unsigned long long>(range->first), static_cast<unsigned long long>(range->last),
                 static_cast<unsigned long long>(fileSize), static_cast<int>(header.size()), header.data());
    std::abort();
  }
  return 0;
}
