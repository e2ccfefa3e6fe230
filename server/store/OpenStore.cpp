#include "server/store/OpenStore.h"

#include "server/store/PostgresStore.h"
#include "server/store/SqliteStore.h"

namespace brisk::server {

bool IsPostgresUrl(std::string_view location) {
  return location.starts_with("postgresql://") || location.starts_with("postgres://");
}

Result<std::unique_ptr<Store>> OpenStore(const std::string& location, unsigned postgresPoolSize) {
  if (location.empty()) return Error{"no database given: a SQLite file path or a postgresql:// URL"};
  if (IsPostgresUrl(location)) {
    auto store = BRISK_TRY(PostgresStore::Open(location, postgresPoolSize));
    return std::unique_ptr<Store>(std::move(store));
  }
  auto store = BRISK_TRY(SqliteStore::Open(location));
  return std::unique_ptr<Store>(std::move(store));
}

}  // namespace brisk::server
