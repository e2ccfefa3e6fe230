#pragma once
// The competition catalogue: open competitions on the server's clock, their pictures, whether a
// player holds the current catalogue, and the operator's checks of a new competition.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/ReplyRecords.h"
#include "server/Result.h"
#include "server/domain/Clock.h"
#include "server/store/Store.h"

namespace brisk::server {

// Why the operator's competition cannot go into the catalogue, or empty text.
std::string CompetitionProblem(const NewCompetition& competition);
// Why a coming-soon name cannot be used, or empty text.
std::string ComingSoonNameProblem(std::string_view name);

class Catalogue {
 public:
  Catalogue(Store& store, const Clock& clock);

  // What players cache, oldest first (competitions whose end has not passed, and ended ones with
  // their winner drawn), as `format` writes it. Each thread keeps the listing it last answered
  // and answers it again without touching the database while the process's catalogue stamp has
  // not moved, its first listed competition has not ended and less than kVersionRecheck has
  // passed since the thread last read the catalogue version: a change made through this process
  // shows at once, one made by another server sharing the database within kVersionRecheck.
  // `format` must be the same function on every call.
  using CatalogueFormat = std::function<std::string(const std::vector<Competition>&)>;
  Result<std::shared_ptr<const std::string>> OpenAs(const CatalogueFormat& format);
  // True when a session that took catalogue version `taken` has not taken `version`: a competition
  // was added or a picture changed since that phone last took the catalogue.
  static bool IsNewFor(std::int64_t taken, std::int64_t version) { return taken < version; }
  // Records that the session of `sessionToken` has taken the current catalogue.
  Result<bool> MarkTaken(std::string_view sessionToken);
  // The current picture file name of competition `id` (decimal text), or nullopt when unknown.
  Result<std::optional<std::string>> PictureOf(std::string_view id);
  // The winner's public handle of competition `id`, or that it ended with no entries; nullopt
  // while it is not drawn (or unknown).
  Result<std::optional<protocol::WinnerRecord>> WinnerOf(std::string_view id);
  // The draw record of competition `id` with its entrants' pseudonyms in entry order, and the
  // pseudonym of `asker` when given (so that a player can find their own receipts); nullopt when unknown.
  struct PublishedDraw {
    DrawRecord record;
    std::vector<std::string> pseudonyms;
    std::string askersPseudonym;
  };
  Result<std::optional<PublishedDraw>> DrawRecordOf(std::string_view id, std::optional<PlayerId> asker = std::nullopt);

 private:
  // A formatted listing, and what it holds true for.
  struct KeptListing {
    std::int64_t version = 0;
    std::string endsAt;  // the earliest end date of a listed open competition; empty for none
    std::shared_ptr<const std::string> text;

    bool HoldsAt(const std::string& nowLocal) const { return endsAt.empty() || nowLocal < endsAt; }
  };
  struct ThreadView;

  // The listing of `version` at `nowLocal`: the one another thread kept, or a new one.
  Result<std::shared_ptr<const KeptListing>> ListingOf(std::int64_t version, const std::string& nowLocal,
                                                       const CatalogueFormat& format);

  Store& store_;
  const Clock& clock_;
  // Tells this catalogue's thread views from those of a catalogue that lived at the same address.
  const std::uint64_t identity_;
  // The newest listing any thread made, so that threads share one query and one format of each
  // version; replaced whole, never changed, and read only when a thread's own view is stale.
  std::atomic<std::shared_ptr<const KeptListing>> kept_;
};

// How long a thread answers its listing before it reads the catalogue version again, the bound on
// seeing another server's change.
inline constexpr std::chrono::milliseconds kVersionRecheck{500};

}  // namespace brisk::server
