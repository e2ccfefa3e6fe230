// The reference for UpdateCurrency.php under load: the wallet update the server made before it
// committed writes in groups (read the old totals, write the new ones, append the ledger row, one
// transaction each), run in a bare loop on one thread over PLAYERS players, on a connection with
// the server's own PRAGMAs. Prints the updates per second.
//   wallet_loop DATABASE [SECONDS, default 5] [PLAYERS, default 64]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "server/store/SqliteStore.h"
#include "server/store/detail/SqliteConnection.h"

using namespace brisk::server;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s DATABASE [SECONDS] [PLAYERS]\n", argv[0]);
    return 2;
  }
  const double seconds = argc > 2 ? std::atof(argv[2]) : 5.0;
  const int players = argc > 3 ? std::atoi(argv[3]) : 64;
  auto store = SqliteStore::Open(argv[1]);
  if (!store) {
    std::fprintf(stderr, "wallet_loop: %s\n", store.ErrorText().c_str());
    return 1;
  }
  std::vector<PlayerId> ids;
  for (int i = 0; i < players; ++i) {
    NewPlayer player;
    player.name = player.surname = player.handle = "Loop";
    player.email = player.emailKey = "loop" + std::to_string(i) + "@example.com";
    player.passwordVerifier = "-";
    auto created = (*store)->CreatePlayer(player, 0, "wallet_loop");
    if (!created) {
      std::fprintf(stderr, "wallet_loop: %s\n", created.ErrorText().c_str());
      return 1;
    }
    ids.push_back(created->id);
  }
  auto connection = detail::SqliteConnection::Open(argv[1]);
  if (!connection) {
    std::fprintf(stderr, "wallet_loop: %s\n", connection.ErrorText().c_str());
    return 1;
  }
  auto& db = **connection;
  const auto start = std::chrono::steady_clock::now();
  const auto end = start + std::chrono::duration<double>(seconds);
  long updates = 0;
  for (; std::chrono::steady_clock::now() < end; ++updates) {
    const PlayerId id = ids[static_cast<std::size_t>(updates) % ids.size()];
    detail::SqliteTransaction transaction(db);
    bool ok = transaction.Begin().Ok();
    auto old = db.OneRow(
        "SELECT tickets, coins FROM players WHERE id = ?1",
        [](const SqlRow& q) { return std::pair(q.Int(0), q.Int(1)); }, id);
    ok = ok && old.Ok() && old->has_value();
    const std::int64_t coins = updates % 1000;
    ok = ok && db.Run("UPDATE players SET tickets = ?1, coins = ?2 WHERE id = ?3", std::int64_t{5}, coins, id).Ok();
    ok = ok && db.Run("INSERT INTO wallet_ledger(player_id, old_tickets, old_coins, new_tickets, new_coins, changed_at, "
                      "script) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                      id, (*old)->first, (*old)->second, std::int64_t{5}, coins, std::int64_t{0},
                      std::string("UpdateCurrency.php"))
                    .Ok();
    ok = ok && transaction.Commit().Ok();
    if (!ok) {
      std::fprintf(stderr, "wallet_loop: an update failed: %s\n", db.LastError().c_str());
      return 1;
    }
  }
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%.0f\n", static_cast<double>(updates) / took);
  return 0;
}
