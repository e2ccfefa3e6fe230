#pragma once
// The operator's push notifications waiting to go out: a table in the server's SQLite database
// that the admin command appends to and the running server reads from the last id it relayed.
// Kept beside the Store interface so that a command in another process reaches the running server
// through the database file alone.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/Result.h"
#include "server/store/Records.h"

namespace brisk::server {

namespace detail {
class SqliteConnection;
}

struct PushMessage {
  std::int64_t id = 0;
  std::optional<PlayerId> player;  // nullopt: every player
  std::string title;
  std::string body;
  std::int64_t createdAt = 0;
};

class PushOutbox {
 public:
  // Opens the database file and creates the table when missing.
  static Result<std::unique_ptr<PushOutbox>> Open(const std::filesystem::path& databaseFile);
  ~PushOutbox();

  // Appends a message; returns its id.
  Result<std::int64_t> Add(std::optional<PlayerId> player, const std::string& title, const std::string& body,
                           std::int64_t at);
  // Up to `limit` messages with an id above `afterId`, oldest first.
  Result<std::vector<PushMessage>> After(std::int64_t afterId, int limit);
  // The highest id so far, 0 when empty.
  Result<std::int64_t> LatestId();

 private:
  explicit PushOutbox(std::unique_ptr<detail::SqliteConnection> db);
  std::mutex mutex_;
  std::unique_ptr<detail::SqliteConnection> db_;
};

}  // namespace brisk::server
