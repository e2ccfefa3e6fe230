/*
 * Screens the name and the sent total, then leaves the counting to the store in a single call.
 */
#include "server/domain/Votes.h"

#include "server/domain/TextRules.h"

namespace brisk::server {

Result<std::optional<std::int64_t>> Votes::Total(std::string_view name) {
  // The limit is in bytes: 200 two-byte characters just fit. An unfit name gets the unknown answer
  // without a query.
  if (name.empty() || name.size() > 400) return std::optional<std::int64_t>();
  return store_.VoteTotal(std::string(name));
}

Result<std::optional<OnceReply>> Votes::Vote(const RequestKey& key, std::string_view name, std::string_view sentTotal,
                                              const AnswerOf<VoteResult>& reply) {
  const auto total = ParseTotal(sentTotal);
  if (!total || name.empty() || name.size() > 400) return std::optional<OnceReply>();
  auto once = BRISK_TRY(store_.CountVote(key, std::string(name), *total, clock_.Now(), reply));
  return std::optional<OnceReply>(std::move(once));
}

}  // namespace brisk::server
