#pragma once
// The wallet's rules: a player's two totals, and the ledger row of every change.

#include <cstdint>
#include <string>

#include "server/store/Records.h"
#include "server/store/rules/Rule.h"

namespace brisk::server::rules {

// Replaces both totals and appends the change to the ledger under `script`; refused (false) for
// an unknown player. The player's row is locked while its old totals are read, so concurrent
// changes of one player queue and each records what it replaced.
struct SetTotals {
  static constexpr Refuses kRefuses = Refuses::BeforeChanging;
  PlayerId player;
  std::int64_t tickets;
  std::int64_t coins;
  std::int64_t at;
  const std::string& script;

  Result<Ruling<bool>> operator()(SqlConnection& db) const;
};

}  // namespace brisk::server::rules
