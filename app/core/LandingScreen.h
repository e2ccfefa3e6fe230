#pragma once
// The start screen "LandingScreen": the app's name and tagline, an illustration, and the buttons
// "RegisterButton" and "LoginButton" that fade to the registration and login screens. Carries
// AutoLoginManager, which opens the main menu at once for a logged-in player.

#include "app/core/AppContext.h"

namespace brisk::app {

// Builds the start screen into the engine of `context`.
void BuildLandingScreen(AppContext& context);

}  // namespace brisk::app
