#pragma once
// Entries: one record per entry of a player in an open competition.

#include <string_view>

#include "server/Result.h"
#include "server/domain/Clock.h"
#include "server/store/Store.h"

namespace brisk::server {

class Entries {
 public:
  Entries(Store& store, const Clock& clock) : store_(store), clock_(clock) {}
  // Records one entry when competition `competitionId` (decimal text) exists and is still open.
  Result<bool> Enter(const Player& player, std::string_view competitionId);

 private:
  Store& store_;
  const Clock& clock_;
};

}  // namespace brisk::server
