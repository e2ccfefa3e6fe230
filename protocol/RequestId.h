#pragma once
// The id of one operation a player started (a claim, a purchase, a drop, an entry, a vote): 16
// random bytes as URL-safe base64 without padding, made by the app when the operation starts and
// sent with every press and every send of it, until it has a definite answer.

#include <cstddef>
#include <string_view>

namespace brisk::protocol {

inline constexpr std::size_t kRequestIdBytes = 16;
inline constexpr std::size_t kRequestIdLength = 22;  // base64 of 16 bytes, without "=="

// True for 22 characters of the URL-safe base64 alphabet whose last one carries no stray bits.
bool IsWellFormedRequestId(std::string_view id);

}  // namespace brisk::protocol
