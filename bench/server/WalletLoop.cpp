// The reference for the money scripts under load: the transaction a script runs, in a bare loop on
// one thread over PLAYERS players, one transaction each, on a connection with the server's own
// PRAGMAs: the request id claimed, the wallet's checked change with its ledger row, the answer
// kept. KIND is "exchange" (5 coins for a ticket), "steps" (the claim's bounds read, 1,000 steps
// paid) or "entry" (a ticket for an entry into one open competition). Prints the requests a second.
//   wallet_loop DATABASE [SECONDS, default 5] [PLAYERS, default 64] [KIND, default exchange]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchPlayers.h"
#include "server/domain/Clock.h"
#include "server/store/LedgerReason.h"
#include "server/store/SqliteStore.h"
#include "server/store/detail/SqliteConnection.h"
#include "server/store/rules/Entries.h"
#include "server/store/rules/RequestAnswers.h"
#include "server/store/rules/StepClaims.h"
#include "server/store/rules/Wallet.h"

using namespace brisk::server;

namespace {

int Fail(const std::string& what) {
  std::fprintf(stderr, "wallet_loop: %s\n", what.c_str());
  return 1;
}

// One request's work inside its transaction, by kind.
Result<std::string> RunKind(SqlConnection& db, const std::string& kind, CompetitionId competition, PlayerId player,
                            std::int64_t at, const std::string& id) {
  if (kind == "steps") {
    const StepClaim claim{player, {}, 1000, {}, at, Clock::LocalDay(at), 0, id};
    EarningLimits limits;
    limits.stepsPerMinute = 1'000'000'000;
    limits.stepsPerDay = 1'000'000'000'000;
    auto claimed = BRISK_TRY(rules::ClaimSteps(db, claim, limits));
    return std::to_string(claimed.totals.coins);
  }
  if (kind == "entry") {
    auto entered = BRISK_TRY(rules::AddEntry(db, competition, player, "2000-01-01-00-00-00", at, id));
    return std::to_string(entered.totals.tickets);
  }
  const WalletChange change{player, 1, -5, std::string(LedgerReasonName(LedgerReason::TicketExchange)),
                            "ExchangeTickets.php", id, at};
  auto changed = BRISK_TRY(rules::ApplyWalletChange(db, change));
  return std::to_string(changed.totals.tickets);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s DATABASE [SECONDS] [PLAYERS] [exchange|steps|entry]\n", argv[0]);
    return 2;
  }
  const double seconds = argc > 2 ? std::atof(argv[2]) : 5.0;
  const int players = argc > 3 ? std::atoi(argv[3]) : 64;
  const std::string kind = argc > 4 ? argv[4] : "exchange";
  auto store = SqliteStore::Open(argv[1]);
  if (!store) return Fail(store.ErrorText());
  auto competition = (*store)->AddCompetition({"Loop", "9999-01-01-00-00-00", 1, "-", "-", "True", "-", "-", "", ""}, 0);
  if (!competition) return Fail(competition.ErrorText());
  auto created = bench::CreateBenchPlayers(**store, players, "loop", "wallet_loop");
  if (!created) return Fail(created.ErrorText());
  const std::vector<PlayerId>& ids = *created;
  auto connection = detail::SqliteConnection::Open(argv[1]);
  if (!connection) return Fail(connection.ErrorText());
  auto& db = **connection;
  const auto start = std::chrono::steady_clock::now();
  const auto end = start + std::chrono::duration<double>(seconds);
  long requests = 0;
  for (; std::chrono::steady_clock::now() < end; ++requests) {
    const PlayerId id = ids[static_cast<std::size_t>(requests) % ids.size()];
    const RequestKey key{id, "loop" + std::to_string(requests), kind, "fingerprint"};
    detail::SqliteTransaction transaction(db);
    bool ok = transaction.Begin().Ok();
    ok = ok && rules::RunOnce(db, key, requests, [&](SqlConnection& c) { return RunKind(c, kind, *competition, id, requests, key.requestId); })
                   .Ok();
    ok = ok && transaction.Commit().Ok();
    if (!ok) return Fail("a request failed: " + db.LastError());
  }
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%.0f\n", static_cast<double>(requests) / took);
  return 0;
}
