/*
 * Appends events to the push_outbox table and reads them back in id order. Notifications and ended
 * sessions share the table and are told apart by ends_sessions, which the notification queries
 * filter on. AppendPushEvent does the writing, with AddPushMessage as its wrapper for
 * notifications, and ReadEvent turns rows back into events. PrunePushOutbox keeps the table short.
 */
#include "server/store/rules/PushOutbox.h"

namespace brisk::server::rules {
namespace {

// The advisory lock that PostgreSQL appends take turns under ("push" in ASCII).
constexpr std::int64_t kAppendLock = 0x70757368;

// An event's columns as ReadEvent reads them (a literal: connections keep statements by their text's address).
#define BRISK_PUSH_COLUMNS "id, player_id, title, body, created_at, ends_sessions, session_hash"

// Stored in ends_sessions. The queries below write the notification's value as a plain 0, so it
// cannot change here alone.
enum EndsSessions : std::int64_t { kNotification = 0, kOneSession = 1, kPlayersSessions = 2 };

// A session's hash is kept as hex text, which both databases hand back as they took it.
std::string ToHex(std::string_view bytes) {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  // The byte is unsigned so that values above 127 do not give a negative index. 175 gives 10 and
  // 15, so "af", and FromHex returns 10 * 16 + 15 = 175.
  for (const unsigned char byte : bytes) hex.append({kDigits[byte >> 4], kDigits[byte & 15]});
  return hex;
}

std::string FromHex(std::string_view hex) {
  // Understands only the lower-case digits ToHex writes.
  const auto digit = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<char>(digit(hex[i]) * 16 + digit(hex[i + 1])));
  return bytes;
}

PushMessage ReadEvent(const SqlRow& r) {
  // A NULL player_id means the event is for everyone.
  PushMessage event{r.Int(0), r.IsNull(1) ? std::nullopt : std::optional<PlayerId>(r.Int(1)), r.Text(2), r.Text(3),
                    r.Int(4), std::nullopt};
  if (const auto ends = r.Int(5); ends != kNotification) {
    event.endedSessions = EndedSessions{ends == kPlayersSessions, r.IsNull(6) ? std::string() : FromHex(r.Text(6))};
  }
  return event;
}

}  // namespace

Result<std::int64_t> AppendPushEvent(SqlConnection& db, const PushMessage& event) {
  const bool postgres = db.Dialect() == SqlDialect::Postgres;
  // Must come before the insert, which draws the id. Otherwise one append could draw 7, another
  // draw 8 and commit first, and a reader already at 8 would never ask for 7.
  if (postgres) BRISK_TRY(db.Run("SELECT pg_advisory_xact_lock($1)", kAppendLock));
  const auto& ended = event.endedSessions;
  const std::int64_t ends = !ended ? kNotification : ended->allOfPlayer ? kPlayersSessions : kOneSession;
  const std::optional<std::string> hash = ended ? std::optional<std::string>(ToHex(ended->sessionHash)) : std::nullopt;
  auto id = BRISK_TRY(db.OneRow(
      "INSERT INTO push_outbox(player_id, title, body, created_at, ends_sessions, session_hash) "
      "VALUES ($1, $2, $3, $4, $5, $6) RETURNING id",
      FirstInt, event.player, event.title, event.body, event.createdAt, ends, hash));
  if (!id) return Error{"the push outbox returned no id"};
  // PostgreSQL delivers this at commit, so listeners are not woken for a row they cannot see yet.
  // It carries no id; they read the table.
  if (postgres) BRISK_TRY(db.Run("SELECT pg_notify($1, '')", kPushEventChannel));
  return *id;
}

Result<Ruling<std::int64_t>> AddPushMessage::operator()(SqlConnection& db) const {
  // The leading 0 is a placeholder, as the insert leaves the id to the database.
  return Keep(BRISK_TRY(AppendPushEvent(db, PushMessage{0, player, title, body, at, std::nullopt})));
}

Result<Ruling<std::int64_t>> PrunePushOutbox::operator()(SqlConnection& db) const {
  // With fewer than `kept` notifications the inner query is empty and only the time bound holds.
  return Keep(BRISK_TRY(db.ChangedRows(
      "DELETE FROM push_outbox WHERE created_at < $1 OR id < (SELECT id FROM push_outbox WHERE ends_sessions = 0 "
      "ORDER BY id DESC LIMIT 1 OFFSET $2)",
      before, kept - 1)));
}

Result<std::vector<PushMessage>> PushMessagesAfter(SqlConnection& db, std::int64_t afterId, int limit) {
  return db.AllRows("SELECT " BRISK_PUSH_COLUMNS " FROM push_outbox WHERE id > $1 ORDER BY id LIMIT $2",
                    ReadEvent, afterId, limit);
}

Result<std::vector<PushMessage>> PushNotificationsFor(SqlConnection& db, PlayerId player, std::int64_t afterId,
                                                      std::int64_t upToId, std::int64_t since, int limit) {
  // The range leaves out afterId, so a caller can go on from the last id it received without
  // getting it twice.
  return db.AllRows("SELECT " BRISK_PUSH_COLUMNS
                    " FROM push_outbox WHERE id > $1 AND id <= $2 AND ends_sessions = 0 AND created_at >= $3 "
                    "AND (player_id IS NULL OR player_id = $4) ORDER BY id LIMIT $5",
                    ReadEvent, afterId, upToId, since, player, limit);
}

Result<std::int64_t> OldestOfNewestNotifications(SqlConnection& db, std::int64_t upToId, std::int64_t count) {
  // With notifications 2, 5, 7 and 9, upToId 8 and count 2, the newest two are 7 and 5, and offset
  // 1 answers 5.
  auto oldest = BRISK_TRY(db.OneRow(
      "SELECT id FROM push_outbox WHERE id <= $1 AND ends_sessions = 0 ORDER BY id DESC LIMIT 1 OFFSET $2", FirstInt,
      upToId, count - 1));
  return oldest.value_or(0);
}

Result<std::int64_t> LatestPushMessageId(SqlConnection& db) {
  auto latest = BRISK_TRY(db.OneRow("SELECT coalesce(max(id), 0) FROM push_outbox", FirstInt));
  return latest.value_or(0);
}

}  // namespace brisk::server::rules
