#include "server/domain/Winners.h"

#include "server/domain/DrawDerivation.h"

namespace brisk::server {

Result<DrawResult> Winners::Draw(CompetitionId competition) {
  const auto key = BRISK_TRY(ReceiptKey(store_));
  const auto now = clock_.Now();
  return store_.DrawWinner(competition, Clock::LocalText(now), now,
                           [&key](const DrawEntrants& entrants) { return CheckableDraw(key, entrants); });
}

Result<std::string> ReceiptKey(Store& store) { return store.ReceiptKey(Hex(NewDrawSeed())); }

Result<std::vector<std::string>> EntrantPseudonyms(Store& store, CompetitionId competition,
                                                   const std::vector<PlayerId>& players) {
  const auto key = BRISK_TRY(ReceiptKey(store));
  std::vector<std::string> pseudonyms;
  pseudonyms.reserve(players.size());
  for (const auto player : players) pseudonyms.push_back(EntrantPseudonym(key, player, competition));
  return pseudonyms;
}

}  // namespace brisk::server
