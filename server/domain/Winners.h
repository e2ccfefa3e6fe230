#pragma once
// Drawing winners: uniformly at random over a competition's entries (so more entries mean better
// odds), from libsodium's cryptographic random source, once per competition. The server's draws at
// the end time, the operator's command and the demo's seeding all draw here.

#include "server/Result.h"
#include "server/domain/Clock.h"
#include "server/store/Store.h"

namespace brisk::server {

class Winners {
 public:
  Winners(Store& store, const Clock& clock) : store_(store), clock_(clock) {}
  // Draws the winner of an ended competition that has none yet; one with no entries ends as such.
  Result<DrawResult> Draw(CompetitionId competition);

 private:
  Store& store_;
  const Clock& clock_;
};

}  // namespace brisk::server
