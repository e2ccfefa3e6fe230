#pragma once
// Moves every table of one database into another, empty one, of either store (SQLite to
// PostgreSQL or back): all rows go in one transaction, which is kept only when every table's row
// count and checksum read back from the target match the source's.

#include <string>

#include "server/Result.h"
#include "server/store/Store.h"

namespace brisk::server {

// Copies `from` into `to`; returns one line per table (rows and checksum) for the operator.
Result<std::string> CopyStore(Store& from, Store& to);

}  // namespace brisk::server
