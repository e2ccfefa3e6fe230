#pragma once
// What the three link buttons share: handing a URL to the platform's opener, and the settings
// they build their URLs from.

#include <string_view>

namespace brisk::app {
class AppContext;
}

namespace brisk::app::menus {

// Hands `url` to the platform's URL opener and goes on; a refusal is logged as a warning.
void OpenExternalUrl(AppContext& context, std::string_view url);

}  // namespace brisk::app::menus
