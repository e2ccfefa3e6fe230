#pragma once
// Registers one screen of the app with the engine by name.

#include <functional>
#include <string_view>

#include "app/core/AppContext.h"

namespace brisk::app {

// A screen builder of the app: makes the screen's objects in context.Engine().
using AppScreenBuilder = std::function<void(AppContext& context)>;

// Registers `builder` as the screen `name`; `context` must outlive the engine's screens.
void RegisterAppScreen(AppContext& context, std::string_view name, AppScreenBuilder builder);

}  // namespace brisk::app
