#pragma once
// The ended-competitions screen ("EndedCompetition"): a back control, a title and the list of
// ended competitions with their winners under the loading screen; EndedCompManager on "Manager".

#include "engine/Template.h"

namespace brisk::app {
class AppContext;
}

namespace brisk::app::competitions {

// The ended card ("EndedCompUI"): a competition card whose controls give way to its winner.
engine::Template MakeEndedCompCardTemplate(AppContext& context);

void BuildEndedCompetitionScreen(AppContext& context);

}  // namespace brisk::app::competitions
