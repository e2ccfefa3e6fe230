#pragma once
// Builds the no-internet overlay: a root object carrying CheckInternetConnectionScript, and its
// panel (a dimmed screen with a card saying "No internet connection") that blocks all input while
// shown. Make it once, when the first screen is loaded; it survives every later load.

#include "engine/GameObject.h"
#include "app/core/AppContext.h"
#include "app/core/CheckInternetConnectionScript.h"

namespace brisk::app {

// Makes the overlay's objects ("NoInternetOverlay" and its panel "NoInternetPanel", hidden) and
// returns its controller. Both survive screen loads from the moment they are made.
CheckInternetConnectionScript& AddNoInternetOverlay(AppContext& context);

}  // namespace brisk::app
