#include "server/store/rules/PushOutbox.h"

namespace brisk::server::rules {

Result<Ruling<std::int64_t>> AddPushMessage::operator()(SqlConnection& db) const {
  auto id = BRISK_TRY(
      db.OneRow("INSERT INTO push_outbox(player_id, title, body, competition_id, created_at) "
                "VALUES ($1, $2, $3, $4, $5) RETURNING id",
                FirstInt, player, title, body, competition, at));
  if (!id) return Error{"the push outbox returned no id"};
  return Keep(*id);
}

Result<std::vector<PushMessage>> PushMessagesAfter(SqlConnection& db, std::int64_t afterId, int limit) {
  return db.AllRows(
      "SELECT id, player_id, title, body, created_at, competition_id FROM push_outbox WHERE id > $1 ORDER BY id "
      "LIMIT $2",
      [](const SqlRow& r) {
        return PushMessage{r.Int(0), r.IsNull(1) ? std::nullopt : std::optional<PlayerId>(r.Int(1)), r.Text(2),
                           r.Text(3), r.Int(4),
                           r.IsNull(5) ? std::nullopt : std::optional<CompetitionId>(r.Int(5))};
      },
      afterId, limit);
}

Result<std::int64_t> LatestPushMessageId(SqlConnection& db) {
  auto latest = BRISK_TRY(db.OneRow("SELECT coalesce(max(id), 0) FROM push_outbox", FirstInt));
  return latest.value_or(0);
}

}  // namespace brisk::server::rules
