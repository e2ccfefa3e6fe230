#pragma once
// The PostgreSQL implementation of the storage interface, for several game servers on one
// database: a bounded pool of connections, the schema created and migrated on open (one server at
// a time, under an advisory lock), and each rule of several statements in a transaction of its
// own, run again when the database gave it up to break a deadlock. A connection the database dropped is replaced on the next call, so the store recovers by itself
// once the database is back.

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/store/SqlStore.h"
#include "server/store/StoreSettings.h"
#include "server/store/detail/Lease.h"

namespace brisk::server {
namespace detail {
class PostgresConnection;
}

class PostgresStore final : public SqlStore {
 public:
  // Connects to `url` (postgresql://...) and brings the schema to the current version. At most
  // `settings.poolSize` connections are open at once; a call waits for a free one up to
  // `settings.poolWait`, and every pooled connection runs under the settings' timeouts.
  static Result<std::unique_ptr<PostgresStore>> Open(const std::string& url, const StoreSettings& settings);
  // The same with the default settings and `poolSize` connections.
  static Result<std::unique_ptr<PostgresStore>> Open(const std::string& url, unsigned poolSize);
  ~PostgresStore() override;

  // The schema version this build writes.
  static int SchemaVersion();

  Status ReadAllRows(const RowVisitor& visit) override;
  Result<std::unique_ptr<StoreFill>> BeginFill() override;
  Result<std::unique_ptr<PushEventSignal>> ListenForPushEvents() override;

 private:
  Status Write(rules::Refuses refuses, const RuleWrite& write) override;
  Status Read(const RuleRead& read) override;
  SqlDialect Dialect() const override { return SqlDialect::Postgres; }

  using Lease = detail::Lease<PostgresStore, detail::PostgresConnection>;
  friend Lease;
  class Fill;
  PostgresStore(std::string url, const StoreSettings& settings);
  Result<Lease> Acquire();
  // A new pooled connection, its timeouts set.
  Result<std::unique_ptr<detail::PostgresConnection>> Connect();
  void Release(std::unique_ptr<detail::PostgresConnection> connection);

  std::string url_;
  StoreSettings settings_;
  unsigned poolSize_;
  std::mutex poolMutex_;
  std::condition_variable released_;
  unsigned open_ = 0;  // connections handed out or idle
  // After a failed connect, calls fail at once with its error until the next attempt is due, so
  // a database that is unreachable costs one connect timeout at a time rather than one a call.
  std::chrono::steady_clock::time_point nextConnect_;
  std::string connectError_;
  std::vector<std::unique_ptr<detail::PostgresConnection>> idle_;
};

}  // namespace brisk::server
