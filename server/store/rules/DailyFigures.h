#pragma once
// The overview's figures per day, each counted by an indexed range over its table's time column.

#include <cstdint>
#include <vector>

#include "server/store/Records.h"
#include "server/store/rules/Rule.h"

namespace brisk::server::rules {

// The figures of each day of the rows stamped from `since` up to (not including) `until`, days
// starting `utcOffset` seconds east of UTC, in day order.
Result<std::vector<DayFigures>> DailyFigures(SqlConnection& db, std::int64_t since, std::int64_t until,
                                             std::int64_t utcOffset);

}  // namespace brisk::server::rules
