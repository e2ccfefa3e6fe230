#pragma once
// The competition catalogue: open competitions on the server's clock, their pictures, whether a
// player holds the current catalogue, and the operator's checks of a new competition.

#include <atomic>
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
  Catalogue(Store& store, const Clock& clock) : store_(store), clock_(clock) {}

  // What players cache, oldest first (competitions whose end has not passed, and ended ones with
  // their winner drawn), as `format` writes it, kept until the catalogue version moves on or the
  // first listed competition ends, so that a repeated listing costs one version look-up. The
  // version is read on every call, so servers sharing a database never serve another's old list.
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
  };

  Store& store_;
  const Clock& clock_;
  // Read by every network thread at once; replaced whole, never changed.
  std::atomic<std::shared_ptr<const KeptListing>> kept_;
};

}  // namespace brisk::server
