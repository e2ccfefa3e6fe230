#pragma once
// Whether a database is empty, as copying a whole database into it requires.

#include "server/store/SqlConnection.h"

namespace brisk::server::rules {

// True when the database holds no player, competition or coming-soon competition.
Result<bool> IsEmpty(SqlConnection& db);

}  // namespace brisk::server::rules
