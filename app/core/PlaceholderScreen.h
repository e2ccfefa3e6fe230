#pragma once
// A stand-in for a screen whose feature is not built yet: the themed chrome, the screen's name as
// title, a note, and a "BackButton" that fades to "MainMenu", where every such screen is reached
// from. Keeps every load by name working.

#include <functional>
#include <string>
#include <string_view>

#include "app/core/AppContext.h"

namespace brisk::app {

// Builds the placeholder for the screen `name`.
void BuildPlaceholderScreen(AppContext& context, std::string_view name);

}  // namespace brisk::app
