#pragma once
// Opens the store a database location names: a postgresql:// (or postgres://) URL opens the
// PostgreSQL store, anything else is an SQLite file.

#include <memory>
#include <string>
#include <string_view>

#include "server/Result.h"
#include "server/store/Store.h"

namespace brisk::server {

// At least the network threads and hash workers of a 15-core machine, so no request waits for a connection.
inline constexpr unsigned kDefaultPostgresPoolSize = 32;

// True when `location` is a PostgreSQL URL rather than a file path.
bool IsPostgresUrl(std::string_view location);

// Opens (creating or migrating the schema) the database at `location`; `postgresPoolSize` bounds
// the connections a PostgreSQL store opens.
Result<std::unique_ptr<Store>> OpenStore(const std::string& location,
                                         unsigned postgresPoolSize = kDefaultPostgresPoolSize);

}  // namespace brisk::server
