#pragma once
// Ids the server hands out for things a phone redeems later (ad views, coin drops), and the coin
// drop's seeds: from the system's cryptographic source, so that no one can guess the next.

#include <cstdint>
#include <string>

namespace brisk::server {

// 16 random bytes as 22 URL-safe base64 characters.
std::string NewRandomId();
std::uint32_t NewRandomSeed();

}  // namespace brisk::server
