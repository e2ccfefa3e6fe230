/*
 * Lays out one fixed screen for whatever name it is given: the chrome comes first because
 * everything else hangs under its content root, then a title and a card that holds the badge,
 * heading and note.
 */
#include "app/core/PlaceholderScreen.h"

#include "app/core/ScreenChrome.h"
#include "app/core/ScreenNames.h"
#include "app/core/Theme.h"
#include "app/core/Widgets.h"

namespace brisk::app {

void BuildPlaceholderScreen(AppContext& context, std::string_view name) {
  ScreenChrome chrome = BeginScreen(context.Engine());
  engine::GameObject& root = *chrome.content;

  AddBackButtonTo(chrome, screens::MainMenu);
  widgets::AddTitle(root, "Title", std::string(name), theme::kTopInset + 120.0f);

  engine::Panel& card = widgets::AddCard(root, "ComingSoonCard");
  widgets::PlaceRow(card.Rect(), 620.0f, 560.0f);
  engine::Panel& badge = widgets::AddShape(card.Object(), "Badge", theme::kSelected, 80.0f);
  // The 80 given to the badge above is half of this 160 side, so the two change together.
  widgets::PlaceCentred(badge.Rect(), 70.0f, {160.0f, 160.0f});
  engine::Label& mark = widgets::AddText(badge.Object(), "Mark", "\u2026", 90.0f, theme::kTextOnPrimary);
  mark.SetBold(true);
  mark.align = engine::TextAlign::kCentre;
  engine::Label& heading = widgets::AddTitle(card.Object(), "Heading", "Coming soon", 270.0f);
  // The card is white, so the heading takes the dark card text colour.
  heading.colour = theme::kTextOnCard;
  heading.SetFontSize(theme::kHeadingSize);
  engine::Label& note = widgets::AddBodyText(card.Object(), "Note", "This screen is on its way.", 390.0f, 80.0f);
  note.colour = theme::kMutedOnCard;
}

}  // namespace brisk::app
