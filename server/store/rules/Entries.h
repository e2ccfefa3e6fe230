#pragma once
// The entries' rule: a player's tickets for a place in a competition's draw.

#include <cstdint>
#include <string>

#include "server/store/EarningRecords.h"
#include "server/store/SqlConnection.h"

namespace brisk::server::rules {

// The competition's entries, counted on the entries' competition index.
Result<std::int64_t> EntryCount(SqlConnection& db, CompetitionId competition);

// Records one entry while the competition's end date is later than `nowLocal` and the player
// holds its ticket amount: the tickets are taken with their ledger row (under `requestId`) and the
// entry recorded together; otherwise nothing changes. Refuses only before its first change, and
// answers the player's totals either way.
Result<EntryResult> AddEntry(SqlConnection& db, CompetitionId competition, PlayerId player, const std::string& nowLocal,
                             std::int64_t at, const std::string& requestId);

}  // namespace brisk::server::rules
