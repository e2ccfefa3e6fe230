#pragma once
// Votes for coming-soon competitions. The phone sends the new total it computed; the server counts
// exactly one vote for a sent total of the current total plus one or lower (another vote came
// first) and refuses a higher one, so no vote is lost and none is invented.

#include <optional>
#include <string_view>

#include "server/Result.h"
#include "server/domain/Clock.h"
#include "server/store/EarningRecords.h"
#include "server/store/Store.h"

namespace brisk::server {

class Votes {
 public:
  Votes(Store& store, const Clock& clock) : store_(store), clock_(clock) {}
  // The vote total of the coming-soon competition `name`, or nullopt when unknown.
  Result<std::optional<std::int64_t>> Total(std::string_view name);
  // Counts one vote of the key's player under the rule above and charges its coin, both in one go,
  // once per key. nullopt for a malformed name or total, which changes nothing.
  Result<std::optional<OnceReply>> Vote(const RequestKey& key, std::string_view name, std::string_view sentTotal,
                                        const AnswerOf<VoteResult>& reply);

 private:
  Store& store_;
  const Clock& clock_;
};

}  // namespace brisk::server
