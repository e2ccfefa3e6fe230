#include "server/domain/Entries.h"

#include "protocol/TrueFalseAnswer.h"
#include "server/domain/TextRules.h"

namespace brisk::server {

Result<EnterOutcome> Entries::Enter(const Player& player, std::string_view competitionId, std::string_view answer,
                                    std::string_view script) {
  const auto id = ParseId(competitionId);
  if (!id) return EnterOutcome::UnknownOrClosed;
  auto competition = BRISK_TRY(store_.FindCompetition(*id));
  if (!competition) return EnterOutcome::UnknownOrClosed;
  // A question whose stored answer is no true/false word has no right answer: nobody enters.
  const auto right = protocol::ReadStoredAnswer(competition->answer);
  if (!right || right->value != answer) return EnterOutcome::WrongAnswer;
  const auto now = clock_.Now();
  auto outcome = BRISK_TRY(store_.AddEntry(*id, player.id, Clock::LocalText(now), now, std::string(script)));
  switch (outcome) {
    case EntryOutcome::Recorded: return EnterOutcome::Recorded;
    case EntryOutcome::NotEnoughTickets: return EnterOutcome::NotEnoughTickets;
    case EntryOutcome::UnknownOrClosed: break;
  }
  return EnterOutcome::UnknownOrClosed;
}

}  // namespace brisk::server
