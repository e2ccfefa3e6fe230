#pragma once
// The push outbox: one log of events (the operator's notifications and ended sessions) that every
// server reads on from the last id it relayed. Ids grow with each event and commit in their order,
// so a reader that asks for the ids above the last it saw never misses one.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/store/Records.h"
#include "server/store/rules/Rule.h"

namespace brisk::server::rules {

// The PostgreSQL channel whose listeners hear of each committed event.
inline constexpr std::string_view kPushEventChannel = "brisk_push";

// Appends `event` (its id is the database's) in the caller's transaction and answers its id. On
// PostgreSQL appends take turns under a lock held until the commit, so that ids commit in order,
// and the commit notifies kPushEventChannel; SQLite has one writer at a time already.
Result<std::int64_t> AppendPushEvent(SqlConnection& db, const PushMessage& event);

// A message for `player`, or for every player without one; answers its id.
struct AddPushMessage {
  static constexpr Refuses kRefuses = Refuses::BeforeChanging;
  std::optional<PlayerId> player;
  const std::string& title;
  const std::string& body;
  std::int64_t at;

  Result<Ruling<std::int64_t>> operator()(SqlConnection& db) const;
};

// Forgets the events a phone can no longer be sent again: those created before `before`, and the
// notifications older than the newest `kept` (with the ended sessions among them); how many went.
struct PrunePushOutbox {
  static constexpr Refuses kRefuses = Refuses::InOneStatement;
  std::int64_t before;
  std::int64_t kept;

  Result<Ruling<std::int64_t>> operator()(SqlConnection& db) const;
};

// Up to `limit` events with an id above `afterId`, oldest first.
Result<std::vector<PushMessage>> PushMessagesAfter(SqlConnection& db, std::int64_t afterId, int limit);
// Up to `limit` notifications for `player` (their own and everyone's) with an id in (afterId,
// upToId], created at `since` or later, oldest first.
Result<std::vector<PushMessage>> PushNotificationsFor(SqlConnection& db, PlayerId player, std::int64_t afterId,
                                                      std::int64_t upToId, std::int64_t since, int limit);
// The id of the oldest of the newest `count` notifications up to `upToId`; 0 when there are fewer.
Result<std::int64_t> OldestOfNewestNotifications(SqlConnection& db, std::int64_t upToId, std::int64_t count);
// The highest id so far; 0 when none was queued.
Result<std::int64_t> LatestPushMessageId(SqlConnection& db);

}  // namespace brisk::server::rules
