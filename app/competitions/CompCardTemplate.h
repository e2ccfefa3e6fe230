#pragma once
// The competition card templates of the main menu: a white card with the competition's picture
// across the top, its name, ticket cost, countdown and the enter button, and a CompUIScript wired
// to all of them. The card is laid out at kCardSize and shown at kCardScale, as the lists set it.

#include "engine/GameObject.h"
#include "engine/Geometry.h"
#include "engine/ImageView.h"
#include "engine/Label.h"
#include "engine/Template.h"

namespace brisk::app {
class AppContext;
}

namespace brisk::app::competitions {

// The card's own size (before the list's scale), in canvas units.
inline constexpr engine::Vec2 kCardSize{1240.0f, 1070.0f};
// The picture band across the card's top, in the card's units (the picture sits inset in it).
inline constexpr engine::Vec2 kCardPictureSize{1240.0f, 640.0f};
// Width over height of the picture as the card shows it.
inline constexpr float kCardPictureInset = 28.0f;
inline constexpr float kCardPictureAspect =
    (kCardPictureSize.x - 2 * kCardPictureInset) / (kCardPictureSize.y - kCardPictureInset);
// The scale both lists give their cards.
inline constexpr float kCardScale = 0.762468f;

// The parts of a card every card template shares, owned by the card's tree.
struct CardParts {
  engine::ImageView* picture = nullptr;
  engine::Label* name = nullptr;
  engine::Label* tickets = nullptr;
  engine::GameObject* entriesGB = nullptr;  // the entries badge on the picture
  engine::Label* entries = nullptr;
  engine::GameObject* info = nullptr;       // the area below the picture; controls go bottom right
  engine::GameObject* dateGB = nullptr;
  engine::Label* days = nullptr;
  engine::GameObject* hoursGB = nullptr;    // hidden at first
  engine::Label* hour = nullptr;
  engine::Label* min = nullptr;
  engine::Label* sec = nullptr;
};

class CompetitionTile;

// Makes `root` a white card of kCardSize at kCardScale with the picture band, the entries badge,
// the name, the ticket cost and the countdown display.
CardParts BuildCardBody(engine::GameObject& root);
// Wires the countdown display of `parts` into `card`.
void WireCountdown(CompetitionTile& card, const CardParts& parts);

// The open list's card ("CompUI"): IsMainCompUI true, the enter button opens the competition.
engine::Template MakeOpenCompCardTemplate(AppContext& context);
// The entered list's card ("ActiveCompUI"): IsMainCompUI false, shows the entry count and a
// view-winner control that leads to the ended competitions.
engine::Template MakeEnteredCompCardTemplate(AppContext& context);

}  // namespace brisk::app::competitions
