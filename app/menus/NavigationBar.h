#pragma once
// The main menu's bottom bar: one button per screen a player opens from the menu, each fading to
// its screen through the menu's switcher (every one of those screens has a way back).

#include <span>
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Geometry.h"

namespace brisk::app {
class LoadScene;
}

namespace brisk::app::menus {

struct NavigationDestination {
  std::string_view buttonName;  // the button object's name
  std::string_view caption;
  std::string_view glyph;       // the icon: one character of the theme's font
  std::string_view screen;      // the screen it opens
  // Draws the icon in the given colour in place of the glyph, for a picture the font lacks.
  engine::GameObject& (*drawIcon)(engine::GameObject& parent, engine::Colour colour) = nullptr;
};

// The destinations of the main menu's bar, in bar order.
std::span<const NavigationDestination> MainMenuDestinations();

// Height of the bar, in canvas units, at the bottom of the screen.
inline constexpr float kNavigationBarHeight = 230.0f;

// Builds the bar "NavigationBar" at the bottom of `root`; its buttons call `switcher.Loadscene`.
// `switcher` must live as long as the screen.
engine::GameObject& AddNavigationBar(engine::GameObject& root, LoadScene& switcher,
                                     std::span<const NavigationDestination> destinations);

}  // namespace brisk::app::menus
