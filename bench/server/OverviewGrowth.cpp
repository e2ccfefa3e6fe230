// What the console's overview costs as the database grows: its four per-day series for the last
// 30 days (new players, entries, coins earned and spent, ad views), read as the page reads them,
// with the players, the entries and the ledger rows each filled to every size. The rows' times are
// spread over the year before now, as a year of play leaves them, so a twelfth of them falls inside
// the chart's 30 days. Each fill is one statement a table. The figures are read through the
// console's kept days, made afresh at each size as a server starting: its first overview counts the
// ended days once, and the overviews after it count the open day alone. Prints one line a size: the
// first overview's cost, and the median of ROUNDS rounds of the mean cost of the overviews after it,
// in milliseconds.
//   overview_growth DATABASE [SIZES, default 0,10000,100000,1000000] [READS a round, default 20] [ROUNDS, 3]
// DATABASE is a new SQLite file or the URL of an empty PostgreSQL database (tools/pg-cluster.sh).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "GrowthDatabase.h"
#include "server/console/KeptDailyFigures.h"
#include "server/domain/Clock.h"

using namespace brisk::server;

namespace {

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kDaysCharted = 30;  // as the overview page shows them
constexpr std::int64_t kYear = 365 * kDay;

int Fail(const std::string& what) {
  std::fprintf(stderr, "overview_growth: %s\n", what.c_str());
  return 1;
}

// Rows numbered $1 + 1 to $2, each at a time spread over the year (31,536,000 s) before $3 by a
// step prime to it.
constexpr std::string_view kNumbered =
    "WITH RECURSIVE n(i) AS (SELECT CAST($1 AS BIGINT) + 1 UNION ALL SELECT i + 1 FROM n WHERE i < $2) ";
constexpr std::string_view kSpreadTime = "$3 - (i * 104729) % 31536000";
static_assert(kYear == 31'536'000);

std::string Numbered(std::string_view insert, std::string_view values, std::string_view rest) {
  return std::string(kNumbered) + std::string(insert) + " SELECT " + std::string(values) + ", " +
         std::string(kSpreadTime) + std::string(rest) + " FROM n";
}

Status Fill(SqlConnection& db, std::int64_t from, std::int64_t upTo, std::int64_t now, PlayerId player,
            CompetitionId competition) {
  if (upTo <= from) return Done{};
  const std::string players =
      Numbered("INSERT INTO players(name, surname, email, email_key, cell, referral_code, password_verifier, handle, "
               "tickets, coins, created_at)",
               "'o', 'o', 'o' || i || '@example.com', 'o' || i || '@example.com', '-', '-', '-', 'o', 1, 10", "");
  const std::string entries = Numbered("INSERT INTO entries(competition_id, player_id, entered_at)", "$4, $5", "");
  // Alternately an earning and a spending, so that both of the coins' sums have rows to add.
  const std::string ledger =
      Numbered("INSERT INTO wallet_ledger(player_id, old_tickets, old_coins, new_tickets, new_coins, changed_at, "
               "script, reason)",
               "$4, 1, 10, 1, 10 + (i % 2) * 10 - ((i + 1) % 2) * 5", ", 'overview_growth', 'adjustment'");
  BRISK_TRY(db.Run(players.c_str(), from, upTo, now));
  BRISK_TRY(db.Run(entries.c_str(), from, upTo, now, competition, player));
  return db.Run(ledger.c_str(), from, upTo, now, player);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s DATABASE [SIZES] [READS] [ROUNDS]\n", argv[0]);
    return 2;
  }
  const std::string location = argv[1];
  const auto sizes = bench::GrowthSizes(argc > 2 ? argv[2] : "0,10000,100000,1000000");
  const int reads = argc > 3 ? std::max(1, std::atoi(argv[3])) : 20;
  const int rounds = argc > 4 ? std::max(1, std::atoi(argv[4])) : 3;

  auto opened = OpenStore(location);
  if (!opened) return Fail(opened.ErrorText());
  Store& store = **opened;
  const std::int64_t now = Clock().Now();
  NewCompetition charted;
  charted.name = "Overview";
  charted.endDate = "9999-01-01-00-00-00";
  charted.answer = "True";
  auto competition = store.AddCompetition(charted, 0);
  if (!competition) return Fail(competition.ErrorText());
  NewPlayer first;
  first.name = first.surname = first.handle = "overview";
  first.email = first.emailKey = "overview@example.com";
  first.passwordVerifier = "-";
  auto player = store.CreatePlayer(first, now, "overview_growth");
  if (!player) return Fail(player.ErrorText());
  auto filler = bench::OpenFiller(location);
  if (!filler) return Fail(filler.ErrorText());
  const std::int64_t since = (now / kDay - kDaysCharted + 1) * kDay;

  std::printf("%12s %12s %16s %16s %10s\n", "rows a table", "in 30 days", "ms the first", "ms an overview", "days");
  std::int64_t held = 0;
  for (const auto size : sizes) {
    if (auto filled = Fill(**filler, held, size, now, player->id, *competition); !filled) return Fail(filled.ErrorText());
    held = std::max(held, size);
    // The fill wrote rows into ended days, which a server never does: the kept days start again.
    KeptDailyFigures kept(store);
    std::size_t days = 0;
    const auto read = [&] {
      auto figures = kept.Since(since, 0, now);
      if (figures) days = figures->size();
      return figures.Ok() ? std::string() : figures.ErrorText();
    };
    const auto firstStart = std::chrono::steady_clock::now();
    if (auto failed = read(); !failed.empty()) return Fail(failed);
    const std::chrono::duration<double, std::milli> first = std::chrono::steady_clock::now() - firstStart;
    std::vector<double> means;
    for (int round = 0; round < rounds; ++round) {
      const auto start = std::chrono::steady_clock::now();
      for (int i = 0; i < reads; ++i) {
        if (auto failed = read(); !failed.empty()) return Fail(failed);
      }
      const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
      means.push_back(took.count() / reads);
    }
    std::sort(means.begin(), means.end());
    std::printf("%12lld %12lld %16.2f %16.2f %10zu\n", static_cast<long long>(held),
                static_cast<long long>(held * kDaysCharted * kDay / kYear), first.count(), means[means.size() / 2],
                days);
    std::fflush(stdout);
  }
  return 0;
}
