#pragma once
// The device keys' rules. A key is known only by its hash and belongs to one player; the checks
// made with it are counted on its own row, apart from the player's addresses.

#include <cstdint>
#include <optional>
#include <string>

#include "server/store/Records.h"
#include "server/store/rules/Rule.h"

namespace brisk::server::rules {

// The key of `keyHash`, nullopt when there is none.
Result<std::optional<DeviceKeyState>> DeviceKeyChecks(SqlConnection& db, const std::string& keyHash);

// Moves the key from `expected` to `failures` failures, the last at `at`, and no check before
// `nextCheckAt`; false when the key no longer stands at `expected` (another check claimed it, or
// the key was revoked).
struct ClaimDeviceKeyCheck {
  static constexpr Refuses kRefuses = Refuses::InOneStatement;
  const std::string& keyHash;
  const DeviceKeyState& expected;
  std::int64_t failures;
  std::int64_t at;
  std::int64_t nextCheckAt;

  Result<Ruling<bool>> operator()(SqlConnection& db) const;
};

// The right password with the key: its failures and delay are cleared.
struct RecordDeviceKeySuccess {
  static constexpr Refuses kRefuses = Refuses::InOneStatement;
  const std::string& keyHash;

  Result<Ruling<Done>> operator()(SqlConnection& db) const;
};

// A new key of `player` in place of the player's key of `replacedHash`, if any; the player keeps
// only the `kept` newest, so no one fills the table by logging in again and again.
struct AddDeviceKey {
  static constexpr Refuses kRefuses = Refuses::BeforeChanging;
  PlayerId player;
  const std::string& keyHash;
  const std::string& replacedHash;
  std::int64_t at;
  std::int64_t kept;

  Result<Ruling<Done>> operator()(SqlConnection& db) const;
};

// Revokes every key of `player`.
struct EndDeviceKeys {
  static constexpr Refuses kRefuses = Refuses::InOneStatement;
  PlayerId player;

  Result<Ruling<Done>> operator()(SqlConnection& db) const;
};

}  // namespace brisk::server::rules
