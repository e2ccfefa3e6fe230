#pragma once
// Opens one competition's screen from outside its card: a tapped notification that names it. The
// competition is looked up in the local catalogue and handed over as its card would hand it.

#include <string>

namespace brisk::app {
class AppContext;
}

namespace brisk::app::competitions {

// Fades to "CompInfo" with competition `id` of CompetitionInfo; false (and a log line) when the
// catalogue does not hold it or no screen switcher is up, and then nothing changes.
bool OpenCompetition(AppContext& context, const std::string& id);

}  // namespace brisk::app::competitions
