#pragma once
// The competition catalogue: open competitions on the server's clock, their pictures, whether a
// player holds the current catalogue, and the operator's checks of a new competition.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

  // What players cache, oldest first: competitions whose end has not passed, and ended ones with
  // their winner drawn.
  Result<std::vector<Competition>> Open();
  // True when a competition was added or a picture changed since the player last took the catalogue.
  Result<bool> HasNewContent(const Player& player);
  // Records that the player has taken the current catalogue.
  Result<bool> MarkTaken(const Player& player);
  // The current picture file name of competition `id` (decimal text), or nullopt when unknown.
  Result<std::optional<std::string>> PictureOf(std::string_view id);
  // The winner's public handle of competition `id`, or nullopt while none is drawn (or unknown).
  Result<std::optional<std::string>> WinnerOf(std::string_view id);

 private:
  Store& store_;
  const Clock& clock_;
};

}  // namespace brisk::server
