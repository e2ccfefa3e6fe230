/*
 * Passes the store the local time and a picker returning a uniform number below `count`.
 */
#include "server/domain/Winners.h"

#include <sodium.h>

namespace brisk::server {

Result<DrawResult> Winners::Draw(CompetitionId competition) {
  return store_.DrawWinner(competition, clock_.NowLocal(),
                           [](std::uint32_t count) { return randombytes_uniform(count); });
}

}  // namespace brisk::server
