#pragma once
// The draw of an ended competition: its winner, or "No entries" when nobody entered.

#include <cstdint>
#include <string>
#include <vector>

#include "server/store/Records.h"
#include "server/store/Store.h"
#include "server/store/rules/Rule.h"

namespace brisk::server::rules {

// Draws a winner over the entries of an ended competition, once, at `at`; one with no entries is
// recorded as drawn without a winner. Either way the catalogue moves on, so that players fetch the
// ended competition and its outcome. The competition's row lock makes a second draw, from any
// server, wait and then find the first one's outcome.
struct DrawWinner {
  static constexpr Refuses kRefuses = Refuses::BeforeChanging;
  CompetitionId competition;
  const std::string& nowLocal;
  std::int64_t at;
  const UniformPick& pick;

  Result<Ruling<DrawResult>> operator()(SqlConnection& db) const;
};

// The competitions whose end date is not later than `nowLocal` and that were not drawn, oldest first.
Result<std::vector<CompetitionId>> DueDraws(SqlConnection& db, const std::string& nowLocal);

}  // namespace brisk::server::rules
