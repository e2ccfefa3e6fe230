#pragma once
// The winner draw of an ended competition.

#include <string>

#include "server/store/Records.h"
#include "server/store/Store.h"
#include "server/store/rules/Rule.h"

namespace brisk::server::rules {

// Draws a winner over the entries of an ended competition, once; the catalogue moves on, so that
// players fetch the ended competition and its winner. The competition's row lock makes a second
// draw, from any server, wait and then find the winner.
struct DrawWinner {
  static constexpr Refuses kRefuses = Refuses::BeforeChanging;
  CompetitionId competition;
  const std::string& nowLocal;
  const UniformPick& pick;

  Result<Ruling<DrawResult>> operator()(SqlConnection& db) const;
};

}  // namespace brisk::server::rules
