#pragma once
// Opens one competition's screen from outside its card: a tapped notification that names it. The
// competition is looked up in the local catalogue and handed over as its card would hand it.

#include <optional>
#include <string>

#include "app/competitions/CompetitionRecord.h"

namespace brisk::app {
class AppContext;
}

namespace brisk::app::competitions {

// Competition `id` of the local catalogue (CompetitionInfo), connecting the shared database when
// it is not; nullopt when the catalogue does not hold it.
std::optional<CompetitionRecord> FindInCatalogue(AppContext& context, const std::string& id);

// Fades to "CompInfo" with competition `id` of CompetitionInfo; false (and a log line) when the
// catalogue does not hold it or no screen switcher is up, and then nothing changes.
bool OpenCompetition(AppContext& context, const std::string& id);

}  // namespace brisk::app::competitions
