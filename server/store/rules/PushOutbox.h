#pragma once
// The push outbox: the admin command appends messages; the running server reads on from the last
// id it relayed. Ids grow with each message.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/store/Records.h"
#include "server/store/rules/Rule.h"

namespace brisk::server::rules {

// A message for `player`, or for every player without one, that may name `competition`; answers its id.
struct AddPushMessage {
  static constexpr Refuses kRefuses = Refuses::InOneStatement;
  std::optional<PlayerId> player;
  const std::string& title;
  const std::string& body;
  std::optional<CompetitionId> competition;
  std::int64_t at;

  Result<Ruling<std::int64_t>> operator()(SqlConnection& db) const;
};

// Up to `limit` messages with an id above `afterId`, oldest first.
Result<std::vector<PushMessage>> PushMessagesAfter(SqlConnection& db, std::int64_t afterId, int limit);
// The highest id so far; 0 when none was queued.
Result<std::int64_t> LatestPushMessageId(SqlConnection& db);

}  // namespace brisk::server::rules
