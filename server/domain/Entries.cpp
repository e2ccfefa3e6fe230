/*
 * Checks an entry from the cheapest test to the dearest: the id's form, the competition's
 * existence, the answer, and last the store's write. A refusal returns before anything is written.
 */
#include "server/domain/Entries.h"

#include "protocol/TrueFalseAnswer.h"
#include "server/domain/TextRules.h"

namespace brisk::server {

Result<Entries::Entered> Entries::Enter(const RequestKey& key, std::string_view competitionId, std::string_view answer,
                                        const AnswerOf<EntryResult>& reply) {
  const auto id = ParseId(competitionId);
  if (!id) return Entered(Refusal::UnknownOrClosed);
  auto competition = BRISK_TRY(store_.FindCompetition(*id));
  if (!competition) return Entered(Refusal::UnknownOrClosed);
  // A question whose stored answer is no true/false word has no right answer: nobody enters.
  const auto right = protocol::ReadStoredAnswer(competition->answer);
  if (!right || right->value != answer) return Entered(Refusal::WrongAnswer);
  const auto now = clock_.Now();
  // One clock reading gives both the local text and the seconds, so they name the same moment.
  auto once = BRISK_TRY(store_.AddEntry(key, *id, Clock::LocalText(now), now, reply));
  return Entered(std::move(once));
}

}  // namespace brisk::server
