#pragma once
// What the store benchmarks that fill a database to sizes share: the sizes from the command line,
// and a plain connection of the database's own kind for the fills, which bypass the store.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "server/Result.h"
#include "server/store/OpenStore.h"
#include "server/store/SqlConnection.h"
#include "server/store/detail/PostgresConnection.h"
#include "server/store/detail/SqliteConnection.h"

namespace brisk::server::bench {

// The comma-separated sizes of `text`, smallest first.
inline std::vector<std::int64_t> GrowthSizes(const char* text) {
  std::vector<std::int64_t> sizes;
  std::stringstream in(text);
  for (std::string size; std::getline(in, size, ',');) sizes.push_back(std::atoll(size.c_str()));
  std::sort(sizes.begin(), sizes.end());
  return sizes;
}

// A connection to the SQLite file or PostgreSQL URL `location`, for filling it.
inline Result<std::unique_ptr<SqlConnection>> OpenFiller(const std::string& location) {
  if (IsPostgresUrl(location)) {
    auto opened = BRISK_TRY(detail::PostgresConnection::Open(location));
    return std::unique_ptr<SqlConnection>(std::move(opened));
  }
  auto opened = BRISK_TRY(detail::SqliteConnection::Open(location));
  return std::unique_ptr<SqlConnection>(std::move(opened));
}

}  // namespace brisk::server::bench
