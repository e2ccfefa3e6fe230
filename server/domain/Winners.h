#pragma once
// Drawing winners, once per competition, by the checkable derivation (DrawDerivation.h) over its
// fixed list of entries, one chance per entry; a competition added before draws could be checked
// is drawn uniformly from libsodium's cryptographic source. The server's draws at the end time,
// the operator's command and the demo's seeding all draw here.

#include <string>
#include <vector>

#include "server/Result.h"
#include "server/domain/Clock.h"
#include "server/store/Store.h"

namespace brisk::server {

class Winners {
 public:
  Winners(Store& store, const Clock& clock) : store_(store), clock_(clock) {}
  // Draws the winner of an ended competition that has none yet; one with no entries ends as such.
  // The winner is sent a push notification "You won <competition>!", queued with the draw.
  Result<DrawResult> Draw(CompetitionId competition);

 private:
  static constexpr std::size_t kPushTitleLimit = 120;
  // The winner's notification for the competition named `competitionName`.
  static PushText WinnerNotice(const std::string& competitionName);

  Store& store_;
  const Clock& clock_;
};

// The key of the entrants' pseudonyms, the same for every server on the store.
Result<std::string> ReceiptKey(Store& store);
// The pseudonyms of `players` (one per entry) in `competition`.
Result<std::vector<std::string>> EntrantPseudonyms(Store& store, CompetitionId competition,
                                                   const std::vector<PlayerId>& players);

}  // namespace brisk::server
