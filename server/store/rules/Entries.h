#pragma once
// The entries' rule: a player's tickets for a place in a competition's draw.

#include <cstdint>
#include <string>

#include "server/store/Records.h"
#include "server/store/rules/Rule.h"

namespace brisk::server::rules {

// Recorded only while the competition's end date is later than `nowLocal` and the player holds
// its ticket amount. The tickets are taken, the change appended to the ledger under `script` and
// the entry recorded together; the player's row lock makes concurrent spends of one player queue.
struct AddEntry {
  static constexpr Refuses kRefuses = Refuses::BeforeChanging;
  CompetitionId competition;
  PlayerId player;
  const std::string& nowLocal;
  std::int64_t at;
  const std::string& script;

  Result<Ruling<EntryOutcome>> operator()(SqlConnection& db) const;
};

}  // namespace brisk::server::rules
