/*
 * Queues push messages in an SQLite table and reads them back in id order. Open creates the table
 * before an object exists, so the other methods can count on it. A reader passes the last id it
 * saw to After, and can start from LatestId to skip older messages. Add, After and LatestId share
 * one connection, and each holds the mutex for its whole call.
 */
#include "server/store/PushOutbox.h"

#include "server/store/detail/SqliteConnection.h"

namespace brisk::server {

using detail::SqliteConnection;
using detail::SqliteQuery;

PushOutbox::PushOutbox(std::unique_ptr<SqliteConnection> db) : db_(std::move(db)) {}
PushOutbox::~PushOutbox() = default;

Result<std::unique_ptr<PushOutbox>> PushOutbox::Open(const std::filesystem::path& databaseFile) {
  auto db = SqliteConnection::Open(databaseFile);
  if (!db) return Error{db.ErrorText()};
  // AUTOINCREMENT never reuses an id, even after rows are deleted, so a reader's last id stays a
  // valid mark.
  if (auto made = (*db)->Execute(R"sql(
CREATE TABLE IF NOT EXISTS push_outbox(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  player_id INTEGER,
  title TEXT NOT NULL,
  body TEXT NOT NULL,
  created_at INTEGER NOT NULL))sql");
      !made) {
    return Error{"cannot create the push outbox: " + made.ErrorText()};
  }
  return std::unique_ptr<PushOutbox>(new PushOutbox(std::move(*db)));
}

Result<std::int64_t> PushOutbox::Add(std::optional<PlayerId> player, const std::string& title,
                                     const std::string& body, std::int64_t at) {
  // The lock must span the insert and LastInsertId: another insert on this connection in between
  // would change the id returned.
  std::lock_guard lock(mutex_);
  auto query = db_->Query("INSERT INTO push_outbox(player_id, title, body, created_at) VALUES (?1, ?2, ?3, ?4)");
  if (player) {
    query.Bind(1, *player);
  } else {
    query.BindNull(1);
  }
  query.Bind(2, title).Bind(3, body).Bind(4, at);
  if (auto s = query.Run(); !s) return Error{s.ErrorText()};
  return db_->LastInsertId();
}

Result<std::vector<PushMessage>> PushOutbox::After(std::int64_t afterId, int limit) {
  std::lock_guard lock(mutex_);
  // With ids 5, 6, 7 and 9, `afterId` 5 and `limit` 2 give 6 and 7; passing 7 next gives 9.
  return db_->AllRows(
      "SELECT id, player_id, title, body, created_at FROM push_outbox WHERE id > ?1 ORDER BY id LIMIT ?2",
      [](const SqliteQuery& q) {
        PushMessage message;
        message.id = q.Int(0);
        if (!q.IsNull(1)) message.player = q.Int(1);
        message.title = q.Text(2);
        message.body = q.Text(3);
        message.createdAt = q.Int(4);
        return message;
      },
      afterId, static_cast<std::int64_t>(limit));
}

Result<std::int64_t> PushOutbox::LatestId() {
  std::lock_guard lock(mutex_);
  // max() over an empty table is NULL, which coalesce turns into 0.
  auto latest = db_->OneRow("SELECT coalesce(max(id), 0) FROM push_outbox", [](const SqliteQuery& q) { return q.Int(0); });
  if (!latest) return Error{latest.ErrorText()};
  return latest->value_or(0);
}

}  // namespace brisk::server
