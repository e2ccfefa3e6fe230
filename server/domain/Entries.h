#pragma once
// Entries: one record per entry of a player in an open competition. An entry needs the right
// answer to the competition's question and costs its ticket amount, taken from the player's total
// together with the entry.

#include <string_view>

#include "server/Result.h"
#include "server/domain/Clock.h"
#include "server/store/Store.h"

namespace brisk::server {

enum class EnterOutcome { Recorded, UnknownOrClosed, WrongAnswer, NotEnoughTickets };

class Entries {
 public:
  Entries(Store& store, const Clock& clock) : store_(store), clock_(clock) {}
  // Records one entry of `player` in competition `competitionId` (decimal text) when it exists and
  // is still open, `answer` ("True" or "False") is its question's answer, and the player holds its
  // ticket amount; the ledger names `script`.
  Result<EnterOutcome> Enter(const Player& player, std::string_view competitionId, std::string_view answer,
                             std::string_view script);

 private:
  Store& store_;
  const Clock& clock_;
};

}  // namespace brisk::server
