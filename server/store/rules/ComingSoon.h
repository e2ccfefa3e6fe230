#pragma once
// The rules of coming-soon competitions and the votes players buy for them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/store/EarningRecords.h"
#include "server/store/Records.h"
#include "server/store/rules/Rule.h"

namespace brisk::server::rules {

// Refused (false) when the name is taken.
struct AddComingSoon {
  static constexpr Refuses kRefuses = Refuses::InOneStatement;
  const std::string& name;
  std::int64_t voteTotal;

  Result<Ruling<bool>> operator()(SqlConnection& db) const;
};

// Adds one vote when `sentTotal` is at most the current total plus one (a lower one because
// another vote came first counts too), and takes its price of one coin off the player with it,
// with a ledger row under `requestId`; neither happens for a player without coins (NoCoins).
// Refuses only before its first change, and answers the player's totals either way. The coin
// comes first: it locks the player's row before the competition's, in the order every rule that
// locks both takes them.
Result<VoteResult> CountVote(SqlConnection& db, const std::string& name, std::int64_t sentTotal, PlayerId player,
                             std::int64_t at, const std::string& requestId);

Result<std::vector<ComingSoon>> ListComingSoon(SqlConnection& db);
Result<std::optional<std::int64_t>> VoteTotal(SqlConnection& db, const std::string& name);

}  // namespace brisk::server::rules
