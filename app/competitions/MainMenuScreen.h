#pragma once
// The main menu "MainMenu": the wallet totals at the top, the Active / Open / Soon tabs over their
// sliding pages (the open competitions as a scrolling column of cards), the one-time notices, and
// the navigation bar at the bottom. Its controllers sit on the
// object "Manager"; the loading screen covers it until the open list is built, showing the
// download progress and, after a failed catalogue request, the error line and the retry control.

#include "app/core/AppContext.h"

namespace brisk::app::competitions {

// Builds the main menu into the engine of `context`.
void BuildMainMenu(AppContext& context);

}  // namespace brisk::app::competitions
