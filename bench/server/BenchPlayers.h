#pragma once
// The players a store benchmark runs its requests for: each holds more tickets and coins than any
// run spends.

#include <string>
#include <vector>

#include "server/Result.h"
#include "server/store/Store.h"

namespace brisk::server::bench {

// Creates `count` players named `name` (e-mails `<name><i>@example.com`), signed up by `script`.
inline Result<std::vector<PlayerId>> CreateBenchPlayers(Store& store, int count, const std::string& name,
                                                        const std::string& script) {
  std::vector<PlayerId> ids;
  for (int i = 0; i < count; ++i) {
    NewPlayer player;
    player.name = player.surname = player.handle = name;
    player.email = player.emailKey = name + std::to_string(i) + "@example.com";
    player.passwordVerifier = "-";
    player.tickets = 1'000'000'000;
    player.coins = 2'000'000'000;
    auto created = BRISK_TRY(store.CreatePlayer(player, 0, script));
    ids.push_back(created.id);
  }
  return ids;
}

}  // namespace brisk::server::bench
