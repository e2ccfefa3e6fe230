/*
 * Keeps the failure count and delay of each device key and replaces, trims or deletes a player's
 * keys. A check reads the key's state with DeviceKeyChecks and hands it back to
 * ClaimDeviceKeyCheck as the expected state, so the update succeeds only if nobody moved the row
 * in between.
 */
#include "server/store/rules/DeviceKeys.h"

namespace brisk::server::rules {

Result<std::optional<DeviceKeyState>> DeviceKeyChecks(SqlConnection& db, const std::string& keyHash) {
  return db.OneRow(
      "SELECT player_id, failures, last_failed_at, next_check_at FROM device_keys WHERE key_hash = $1",
      [](const SqlRow& r) {
        return DeviceKeyState{r.Int(0), r.Int(1), r.Int(2), r.Int(3)};
      },
      SqlBytes{keyHash});
}

Result<Ruling<bool>> ClaimDeviceKeyCheck::operator()(SqlConnection& db) const {
  // Of two checks that both read 2 failures, the first writes 3 and the second then matches no
  // row. The new count or delay has to differ from the expected one for this to hold.
  auto claimed = BRISK_TRY(db.ChangedRows(
      "UPDATE device_keys SET failures = $5, last_failed_at = $6, next_check_at = $7 "
      "WHERE key_hash = $1 AND player_id = $2 AND failures = $3 AND next_check_at = $4",
      SqlBytes{keyHash}, expected.player, expected.failures, expected.nextCheckAt, failures, at, nextCheckAt));
  return Keep(claimed == 1);
}

Result<Ruling<Done>> RecordDeviceKeySuccess::operator()(SqlConnection& db) const {
  BRISK_TRY(db.Run("UPDATE device_keys SET failures = 0, next_check_at = 0 WHERE key_hash = $1", SqlBytes{keyHash}));
  return Keep(Done{});
}

Result<Ruling<Done>> AddDeviceKey::operator()(SqlConnection& db) const {
  // Matching the player too keeps a hash of another player's key from deleting it.
  BRISK_TRY(db.Run("DELETE FROM device_keys WHERE key_hash = $1 AND player_id = $2", SqlBytes{replacedHash}, player));
  BRISK_TRY(db.Run("INSERT INTO device_keys(key_hash, player_id, issued_at) VALUES ($1, $2, $3)", SqlBytes{keyHash},
                   player, at));
  // Runs after the insert so that the new key counts among the kept; `id` settles equal issue
  // times.
  BRISK_TRY(
      db.Run("DELETE FROM device_keys WHERE player_id = $1 AND id NOT IN "
             "(SELECT id FROM device_keys WHERE player_id = $1 ORDER BY issued_at DESC, id DESC LIMIT $2)",
             player, kept));
  return Keep(Done{});
}

Result<Ruling<Done>> EndDeviceKeys::operator()(SqlConnection& db) const {
  BRISK_TRY(db.Run("DELETE FROM device_keys WHERE player_id = $1", player));
  return Keep(Done{});
}

}  // namespace brisk::server::rules
