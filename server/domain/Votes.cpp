#include "server/domain/Votes.h"

#include "server/domain/TextRules.h"

namespace brisk::server {

Result<std::optional<std::int64_t>> Votes::Total(std::string_view name) {
  if (name.empty() || name.size() > 400) return std::optional<std::int64_t>();
  return store_.VoteTotal(std::string(name));
}

Result<bool> Votes::Vote(std::string_view name, std::string_view sentTotal, PlayerId player,
                         std::string_view script) {
  const auto total = ParseTotal(sentTotal);
  if (!total || name.empty() || name.size() > 400) return false;
  auto outcome = BRISK_TRY(store_.CountVote(std::string(name), *total, player, clock_.Now(), std::string(script)));
  return outcome == VoteOutcome::Counted;
}

}  // namespace brisk::server
