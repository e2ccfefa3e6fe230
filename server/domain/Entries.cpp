#include "server/domain/Entries.h"

#include "server/domain/TextRules.h"

namespace brisk::server {

Result<bool> Entries::Enter(const Player& player, std::string_view competitionId) {
  const auto id = ParseId(competitionId);
  if (!id) return false;
  const auto now = clock_.Now();
  auto outcome = store_.AddEntry(*id, player.id, Clock::LocalText(now), now);
  if (!outcome) return Error{outcome.ErrorText()};
  return *outcome == EntryOutcome::Recorded;
}

}  // namespace brisk::server
