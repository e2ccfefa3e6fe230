#pragma once
// The SQLite implementation of the storage interface: one database file in WAL mode, a small pool
// of connections (one per thread at a time), the schema created and migrated on open.

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "server/store/SqlStore.h"
#include "server/store/StoreSettings.h"
#include "server/store/detail/Lease.h"

namespace brisk::server {
namespace detail {
class SqliteConnection;
class SqliteGroupCommit;
}

class SqliteStore final : public SqlStore {
 public:
  // Opens or creates the database and brings its schema to the current version. A write waits up
  // to `busyTimeout` for another process that holds the file.
  static Result<std::unique_ptr<SqliteStore>> Open(const std::filesystem::path& file,
                                                   std::chrono::milliseconds busyTimeout = StoreSettings{}.busyTimeout);
  ~SqliteStore() override;

  // The schema version this build writes.
  static int SchemaVersion();

  Status ReadAllRows(const RowVisitor& visit) override;
  Result<std::unique_ptr<StoreFill>> BeginFill() override;
  Result<std::unique_ptr<PushEventSignal>> ListenForPushEvents() override;

 private:
  Status Write(rules::Refuses refuses, const RuleWrite& write) override;
  Status Read(const RuleRead& read) override;
  SqlDialect Dialect() const override { return SqlDialect::Sqlite; }
  void PushEventsCommitted() override;

  using Lease = detail::Lease<SqliteStore, detail::SqliteConnection>;
  friend Lease;
  class Fill;
  SqliteStore(std::filesystem::path file, std::chrono::milliseconds busyTimeout);
  Result<Lease> Acquire();
  void Release(std::unique_ptr<detail::SqliteConnection> connection);

  std::filesystem::path file_;
  std::chrono::milliseconds busyTimeout_;
  std::mutex poolMutex_;
  // SQLite lets one writer in at a time; writers of this process queue here instead of meeting
  // SQLITE_BUSY and sleeping in its busy handler. Other processes (the admin commands) still
  // wait through the busy timeout.
  std::mutex writeMutex_;
  std::vector<std::unique_ptr<detail::SqliteConnection>> idle_;
  // Every write of a rule is committed in a group with the writes that arrive beside it.
  std::unique_ptr<detail::SqliteGroupCommit> groupCommit_;
};

}  // namespace brisk::server
