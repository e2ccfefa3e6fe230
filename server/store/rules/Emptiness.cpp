/*
 * Adds up the rows of players, competitions and coming-soon competitions in one query; the
 * database is empty when the sum is 0.
 */
#include "server/store/rules/Emptiness.h"

#include "server/store/rules/Rule.h"

namespace brisk::server::rules {

Result<bool> IsEmpty(SqlConnection& db) {
  auto count =
      BRISK_TRY(db.OneRow("SELECT (SELECT count(*) FROM players) + (SELECT count(*) FROM competitions) + "
                          "(SELECT count(*) FROM coming_soon)",
                          FirstInt));
  return count.value_or(0) == 0;
}

}  // namespace brisk::server::rules
