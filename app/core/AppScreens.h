#pragma once
// Registers every screen of the app with the engine, by the names in ScreenNames.h.

#include <functional>
#include <string_view>

#include "app/core/AppContext.h"

namespace brisk::app {

// A screen builder of the app: makes the screen's objects in context.Engine().
using AppScreenBuilder = std::function<void(AppContext& context)>;

// Registers `builder` as the screen `name`; `context` must outlive the engine's screens.
void RegisterAppScreen(AppContext& context, std::string_view name, AppScreenBuilder builder);

// Registers every screen of the app, one line per screen.
void RegisterAppScreens(AppContext& context);

}  // namespace brisk::app
