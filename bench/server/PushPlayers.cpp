// The players the push benchmark holds channels for, made straight in the store with a session
// each (no password to hash): prints one "id e-mail token" line a player.
//   push_players DATABASE COUNT

#include <sodium.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchPlayers.h"
#include "server/domain/SessionTokens.h"
#include "server/store/OpenStore.h"

int main(int argc, char** argv) {
  using namespace brisk::server;
  if (argc != 3 || sodium_init() < 0) {
    std::fprintf(stderr, "usage: push_players DATABASE COUNT\n");
    return 2;
  }
  auto store = OpenStore(argv[1], 2);
  if (!store) {
    std::fprintf(stderr, "push_players: %s\n", store.ErrorText().c_str());
    return 1;
  }
  const auto players = bench::CreateBenchPlayers(**store, std::atoi(argv[2]), "push", "SignUp.php");
  if (!players) {
    std::fprintf(stderr, "push_players: %s\n", players.ErrorText().c_str());
    return 1;
  }
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
  for (std::size_t i = 0; i < players->size(); ++i) {
    const auto token = NewSessionToken();
    if (auto added = (*store)->AddSession(SessionTokenHash(token), (*players)[i], now.count()); !added) {
      std::fprintf(stderr, "push_players: %s\n", added.ErrorText().c_str());
      return 1;
    }
    std::printf("%lld push%zu@example.com %s\n", static_cast<long long>((*players)[i]), i, token.c_str());
  }
  return 0;
}
