#include "server/store/OpenStore.h"

#include "server/store/PostgresStore.h"
#include "server/store/SqliteStore.h"

namespace brisk::server {

bool IsPostgresUrl(std::string_view location) {
  return location.starts_with("postgresql://") || location.starts_with("postgres://");
}

// The operator's commands wait as long as their work takes: a copy of a large database reads each
// table in one statement, inside one transaction.
Result<std::unique_ptr<Store>> OpenStore(const std::string& location, unsigned postgresPoolSize) {
  StoreSettings settings;
  settings.poolSize = postgresPoolSize;
  settings.statementTimeout = settings.lockTimeout = settings.idleInTransactionTimeout = std::chrono::milliseconds(0);
  return OpenStore(location, settings);
}

Result<std::unique_ptr<Store>> OpenStore(const std::string& location, const StoreSettings& settings) {
  if (location.empty()) return Error{"no database given: a SQLite file path or a postgresql:// URL"};
  if (IsPostgresUrl(location)) {
    auto store = BRISK_TRY(PostgresStore::Open(location, settings));
    return std::unique_ptr<Store>(std::move(store));
  }
  auto store = BRISK_TRY(SqliteStore::Open(location, settings.busyTimeout));
  return std::unique_ptr<Store>(std::move(store));
}

}  // namespace brisk::server
