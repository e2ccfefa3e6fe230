#pragma once
// Entries: one record per entry of a player in an open competition. An entry needs the right
// answer to the competition's question and costs its ticket amount, taken from the player's total
// together with the entry.

#include <string_view>
#include <variant>

#include "server/Result.h"
#include "server/domain/Clock.h"
#include "server/store/EarningRecords.h"
#include "server/store/Store.h"

namespace brisk::server {


class Entries {
 public:
  Entries(Store& store, const Clock& clock) : store_(store), clock_(clock) {}
  // Records one entry of the key's player in competition `competitionId` (decimal text), once per
  // key, when it exists and is still open, `answer` ("True" or "False") is its question's answer,
  // and the player holds its ticket amount. nullopt for an unknown competition or a wrong answer,
  // which change nothing.
  enum class Refusal { UnknownOrClosed, WrongAnswer };
  using Entered = std::variant<Refusal, OnceReply>;
  Result<Entered> Enter(const RequestKey& key, std::string_view competitionId,
                                                 std::string_view answer, const AnswerOf<EntryResult>& reply);

 private:
  Store& store_;
  const Clock& clock_;
};

}  // namespace brisk::server
