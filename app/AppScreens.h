#pragma once
// The app's composition root: the one place that knows every feature. It registers each screen of
// the app with the engine, by the names in ScreenNames.h, and applies the stored text size.

#include "app/core/AppContext.h"
#include "app/core/ScreenRegistration.h"

namespace brisk::app {

// Registers every screen of the app, one line per screen.
void RegisterAppScreens(AppContext& context);

}  // namespace brisk::app
