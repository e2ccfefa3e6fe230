#pragma once
// What a screen shows of a server's refusal: the server's own reason ("Error: " and why) when it
// is a short, plain line, and the screen's own message for anything else, so that no server can
// fill a label with megabytes or with characters that break the line.

#include <cstddef>
#include <string>
#include <string_view>

namespace brisk::app {

// The longest reason a screen shows, in bytes; the game server's are well under it.
inline constexpr std::size_t kMaxShownRefusalBytes = 200;

// `reply` when it is "Error: " and a reason of at most kMaxShownRefusalBytes in all, in
// well-formed UTF-8 without control characters; otherwise `fallback`.
std::string ShownRefusal(std::string_view reply, std::string_view fallback);

}  // namespace brisk::app
