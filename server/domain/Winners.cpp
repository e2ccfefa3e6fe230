#include "server/domain/Winners.h"

#include <sodium.h>

namespace brisk::server {

Result<DrawResult> Winners::Draw(CompetitionId competition) {
  const auto now = clock_.Now();
  return store_.DrawWinner(competition, Clock::LocalText(now), now,
                           [](std::uint32_t count) { return randombytes_uniform(count); });
}

}  // namespace brisk::server
