#pragma once
// Opens the store a database location names: a postgresql:// (or postgres://) URL opens the
// PostgreSQL store, anything else is an SQLite file.

#include <memory>
#include <string>
#include <string_view>

#include "server/Result.h"
#include "server/store/Store.h"
#include "server/store/StoreSettings.h"

namespace brisk::server {

// True when `location` is a PostgreSQL URL rather than a file path.
bool IsPostgresUrl(std::string_view location);

// Opens (creating or migrating the schema) the database at `location`, for the operator's
// commands: `postgresPoolSize` bounds the connections a PostgreSQL store opens, and no statement,
// lock or idle transaction is timed out.
Result<std::unique_ptr<Store>> OpenStore(const std::string& location,
                                         unsigned postgresPoolSize = kDefaultPostgresPoolSize);
// The same with every connection setting the operator gave.
Result<std::unique_ptr<Store>> OpenStore(const std::string& location, const StoreSettings& settings);

}  // namespace brisk::server
