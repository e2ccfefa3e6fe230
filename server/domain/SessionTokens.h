#pragma once
// Session tokens: 32 random bytes as URL-safe base64 text. The server keeps only a keyless
// BLAKE2b hash of a token, so a copy of the database opens no session.

#include <string>
#include <string_view>

namespace brisk::server {

// A fresh token (43 URL-safe characters).
std::string NewSessionToken();
// The stored form of `token`: 32 bytes.
std::string SessionTokenHash(std::string_view token);
// Cheap shape test before any lookup: 43 URL-safe characters.
bool LooksLikeSessionToken(std::string_view token);

}  // namespace brisk::server
