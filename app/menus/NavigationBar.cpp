/*
 * Builds the main menu's bottom bar from a list of destinations. AddNavigationBar makes the bar
 * and a row inside it, then gives each destination a column of that row, holding a button with a
 * round icon badge and a caption below it. No state is kept here: a press hands the screen's name
 * to the shared switcher, which therefore has to outlive the buttons.
 */
#include "app/menus/NavigationBar.h"

#include "app/core/LoadScene.h"
#include "app/core/ScreenNames.h"
#include "app/core/Theme.h"
#include "app/core/Widgets.h"
#include "app/wallet/StepCounterScreen.h"
#include "engine/Button.h"
#include "engine/Panel.h"
#include "engine/UiBuilder.h"

namespace brisk::app::menus {
namespace {

using engine::GameObject;
using engine::Label;
namespace anchors = engine::anchors;

// The bar takes its order from this table, and its number of columns from the number of entries.
// Steps names a draw function, which takes the place of the glyph; the others leave it null.
constexpr NavigationDestination kMainMenuDestinations[] = {
    {"ExchangeTab", "Exchange", "\u21c4", screens::TicketExchange},
    {"CoinDropButton", "Coin drop", "\u2b07", screens::CoinDrop},
    {"StepsButton", "Steps", "", screens::StepCounter, wallet::AddFootprintIcon},
    {"WinnersButton", "Winners", "\u2605", screens::EndedCompetition},
    {"SettingsButton", "Settings", "\u2699", screens::SettingsScene},
};

constexpr float kIconSize = 92.0f;

void AddDestination(GameObject& bar, const NavigationDestination& destination, int index, int count,
                    LoadScene& switcher) {
  engine::Button& button = engine::ui::AddButton(bar, std::string(destination.buttonName), "", theme::kTinySize);
  widgets::PlaceColumn(button.Rect(), index, count, 24.0f);
  button.Rect().size.y = -40.0f;
  button.normalColour = engine::colours::kClear;
  button.pressedColour = theme::kSecondaryPressed;
  button.cornerRadius = 40.0f;
  // The screen's name is copied into the handler, while the switcher is only referred to.
  button.onClick = [&switcher, screen = std::string(destination.screen)] { switcher.Loadscene(screen); };
  // The button's built-in caption is switched off, because the visible one is a separate label
  // placed at the bottom edge.
  if (Label* empty = button.Caption()) empty->Object().SetActive(false);

  // A corner radius of half the size turns the square into a disc: 46 for 92.
  engine::Panel& badge = widgets::AddShape(button.Object(), "Icon", theme::kBackgroundGlow, kIconSize * 0.5f);
  badge.Rect().Place(anchors::kTop, {0.0f, 8.0f}, {kIconSize, kIconSize});
  if (destination.drawIcon) {
    destination.drawIcon(badge.Object(), theme::kSelected).Rect().Stretch(22.0f, 20.0f, 22.0f, 20.0f);
  } else {
    Label& glyph = widgets::AddText(badge.Object(), "Glyph", std::string(destination.glyph), theme::kHeadingSize, theme::kSelected);
    glyph.align = engine::TextAlign::kCentre;
    glyph.wrap = false;
  }
  Label& caption = widgets::AddText(button.Object(), "Caption", std::string(destination.caption), theme::kTinySize,
                                    theme::kMutedText);
  caption.align = engine::TextAlign::kCentre;
  caption.wrap = false;
  // As wide as its column, so that a larger text size never runs into the neighbours' captions.
  engine::RectTransform& place = caption.Rect();
  // Anchored to both sides of the button's bottom edge, so a width of 0 means the button's full
  // width.
  place.anchorMin = {0.0f, 1.0f};
  place.anchorMax = {1.0f, 1.0f};
  place.pivot = {0.5f, 1.0f};
  place.position = {0.0f, -4.0f};
  place.size = {0.0f, 50.0f};
}

}  // namespace

std::span<const NavigationDestination> MainMenuDestinations() { return kMainMenuDestinations; }

GameObject& AddNavigationBar(GameObject& root, LoadScene& switcher, std::span<const NavigationDestination> destinations) {
  engine::Panel& bar = widgets::AddShape(root, "NavigationBar", theme::kBackgroundRaised, 0.0f);
  bar.raycastTarget = true;
  engine::RectTransform& rect = bar.Rect();
  rect.anchorMin = {0.0f, 1.0f};
  rect.anchorMax = {1.0f, 1.0f};
  rect.pivot = {0.5f, 1.0f};
  rect.position = {0.0f, 0.0f};
  rect.size = {0.0f, kNavigationBarHeight};
  GameObject& row = bar.Object().AddChild("Buttons");
  row.Rect().Stretch(theme::kScreenMargin * 0.5f, 0.0f, theme::kScreenMargin * 0.5f, 30.0f);
  const int count = static_cast<int>(destinations.size());
  for (int i = 0; i < count; ++i) AddDestination(row, destinations[static_cast<std::size_t>(i)], i, count, switcher);
  return bar.Object();
}

}  // namespace brisk::app::menus
