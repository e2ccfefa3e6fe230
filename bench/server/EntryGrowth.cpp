// What the store's requests cost as one competition fills: the entry (the competition read, the
// request id claimed, the tickets taken with their ledger row, the entry recorded), the exchange
// (a wallet change with its ledger row), the players' catalogue and the admin listing with its
// counts, at each size of the competition. The entries are put in by one statement between the
// sizes, so the fill costs seconds even at a million. Prints one line a request and size: the
// median of ROUNDS rounds of the mean cost of a request, in microseconds.
//   entry_growth DATABASE [SIZES, default 0,10000,100000,1000000] [REQUESTS a round, default 500] [ROUNDS, 3]
// DATABASE is a new SQLite file or the URL of an empty PostgreSQL database (tools/pg-cluster.sh).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BenchPlayers.h"
#include "GrowthDatabase.h"
#include "server/domain/Clock.h"
#include "server/domain/Entries.h"
#include "server/store/LedgerReason.h"

using namespace brisk::server;

namespace {

constexpr int kPlayers = 64;

int Fail(const std::string& what) {
  std::fprintf(stderr, "entry_growth: %s\n", what.c_str());
  return 1;
}

// Adds `count` entries of `player` to `competition` in one statement.
Status AddEntries(SqlConnection& db, CompetitionId competition, PlayerId player, std::int64_t count) {
  if (count <= 0) return Done{};
  return db.Run(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $1) "
      "INSERT INTO entries(competition_id, player_id, entered_at) SELECT $2, $3, i FROM n",
      count, competition, player);
}

struct Request {
  const char* name;
  int fewerBy;                      // a round runs REQUESTS / fewerBy of it: the listing walks every entry
  std::function<Status(long)> run;  // the request's number, for its request id
};

// The mean cost of a round of `request`, in microseconds.
Result<double> MeanMicroseconds(const Request& request, int roundRequests, long& serial) {
  const int requests = std::max(1, roundRequests / request.fewerBy);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < requests; ++i) BRISK_TRY(request.run(serial++));
  const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
  return took.count() / requests;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s DATABASE [SIZES] [REQUESTS] [ROUNDS]\n", argv[0]);
    return 2;
  }
  const std::string location = argv[1];
  const auto sizes = bench::GrowthSizes(argc > 2 ? argv[2] : "0,10000,100000,1000000");
  const int requests = argc > 3 ? std::max(1, std::atoi(argv[3])) : 500;
  const int rounds = argc > 4 ? std::max(1, std::atoi(argv[4])) : 3;

  auto opened = OpenStore(location);
  if (!opened) return Fail(opened.ErrorText());
  Store& store = **opened;
  const Clock clock;
  auto competition = store.AddCompetition({"Growth", "9999-01-01-00-00-00", 1, "-", "-", "True", "-", "-"}, 0);
  if (!competition) return Fail(competition.ErrorText());
  auto created = bench::CreateBenchPlayers(store, kPlayers, "growth", "entry_growth");
  if (!created) return Fail(created.ErrorText());
  const std::vector<PlayerId>& players = *created;
  auto filler = bench::OpenFiller(location);
  if (!filler) return Fail(filler.ErrorText());

  Entries entries(store, clock);
  const std::string competitionText = std::to_string(*competition);
  const auto keyOf = [&](long n, const char* script) {
    return RequestKey{players[static_cast<std::size_t>(n) % players.size()], "growth" + std::to_string(n), script, "-"};
  };
  const Request kinds[] = {
      {"EnterComp.php (the competition read and the entry)", 1,
       [&](long n) -> Status {
         auto entered = BRISK_TRY(entries.Enter(keyOf(n, "EnterComp.php"), competitionText, "True",
                                                [](const EntryResult&) { return std::string("-"); }));
         if (!std::holds_alternative<OnceReply>(entered)) return Error{"an entry was refused"};
         return Done{};
       }},
      {"ExchangeTickets.php (the wallet change)", 1,
       [&](long n) -> Status {
         const auto key = keyOf(n, "ExchangeTickets.php");
         const WalletChange change{key.player, 1, -5, std::string(LedgerReasonName(LedgerReason::TicketExchange)),
                                   key.script, key.requestId, n};
         BRISK_TRY(store.ChangeWalletOnce(key, change, [](const WalletResult&) { return std::string("-"); }));
         return Done{};
       }},
      {"GetComps.php's listing (the players' catalogue)", 1,
       [&](long) -> Status {
         BRISK_TRY(store.CatalogueCompetitions(clock.NowLocal()));
         return Done{};
       }},
      {"admin list-competitions (with its counts)", 25,
       [&](long) -> Status {
         BRISK_TRY(store.ListCompetitions());
         return Done{};
       }},
  };

  std::printf("%-52s %12s %14s\n", "request", "entries", "us a request");
  long serial = 0;
  std::int64_t held = 0;
  for (const auto size : sizes) {
    // The timed entries themselves add a few; the fill tops the competition up to the size.
    auto counted = store.ListCompetitions();
    if (!counted || counted->empty()) return Fail("the competition is missing");
    held = counted->front().entryCount;
    if (auto filled = AddEntries(**filler, *competition, players.front(), size - held); !filled) {
      return Fail(filled.ErrorText());
    }
    for (const auto& kind : kinds) {
      std::vector<double> means;
      for (int round = 0; round < rounds; ++round) {
        auto mean = MeanMicroseconds(kind, requests, serial);
        if (!mean) return Fail(std::string(kind.name) + ": " + mean.ErrorText());
        means.push_back(*mean);
      }
      std::sort(means.begin(), means.end());
      std::printf("%-52s %12lld %14.1f\n", kind.name, static_cast<long long>(std::max(size, held)),
                  means[means.size() / 2]);
      std::fflush(stdout);
    }
  }
  return 0;
}
