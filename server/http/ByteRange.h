#pragma once
// The Range header of a file request: the server answers one range of bytes (what a video player
// asks for when it seeks) and the whole file for anything else.

#include <cstdint>
#include <optional>
#include <string_view>

namespace brisk::server {

// Bytes first to last of a file, both included.
struct ByteRange {
  std::uint64_t first = 0;
  std::uint64_t last = 0;
  std::uint64_t Length() const { return last - first + 1; }
};

// The one range that the Range header value `header` asks of a file of `size` bytes: "bytes=a-b"
// (b past the end is the end), "bytes=a-" or the suffix "bytes=-n"; the unit in any case. nullopt,
// for the whole file, when it asks several ranges, none the file holds, or is malformed.
std::optional<ByteRange> SingleByteRange(std::string_view header, std::uint64_t size);

}  // namespace brisk::server
