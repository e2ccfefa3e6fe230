#pragma once
// Device keys: the proof a device gives that the right password was typed on it before. A key has
// the shape of a session token (32 random bytes as URL-safe base64 text) and is kept the same
// way, only as a keyless BLAKE2b hash, so a copy of the database gives no one a key's allowance.

#include <string>
#include <string_view>

#include "server/domain/SessionTokens.h"

namespace brisk::server {

// A fresh key (43 URL-safe characters).
inline std::string NewDeviceKey() { return NewSessionToken(); }
// The stored form of `key`: 32 bytes.
inline std::string DeviceKeyHash(std::string_view key) { return SessionTokenHash(key); }
// Cheap shape test before any lookup.
inline bool LooksLikeDeviceKey(std::string_view key) { return LooksLikeSessionToken(key); }

}  // namespace brisk::server
