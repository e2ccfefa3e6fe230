/*
 * Builds the coming-soon voting out of widgets: a column of tiles on the page and one vote panel,
 * shared by the tiles, on the overlay. The panel is made first because each tile's
 * GreenLightCompInfo is given a pointer to it. A tile's button calls VoteThisComp on that
 * component, while the panel's buttons call SendVote and Close on its GreenLightManager, which is
 * handed the tiles at the end. These links are plain pointers and references, so tiles and panel
 * must stay alive for as long as either can be used.
 */
#include "app/competitions/ComingSoonPage.h"

#include <string>

#include "app/competitions/GreenLightCompInfo.h"
#include "app/competitions/GreenLightManager.h"
#include "app/core/AppContext.h"
#include "app/core/Icons.h"
#include "app/core/Theme.h"
#include "app/core/Widgets.h"
#include "engine/Panel.h"
#include "engine/UiBuilder.h"

namespace brisk::app::competitions {
namespace {

using engine::GameObject;
using engine::Label;
using engine::Vec2;
namespace anchors = engine::anchors;

// Tiles repeat every 348 units (300 high plus a gap of 48), so their tops lie at 40, 388 and 736
// and the third ends at 1036.
constexpr float kTileHeight = 300.0f;
constexpr float kTileGap = 48.0f;
constexpr float kTilesTop = 40.0f;
constexpr float kColumnWidth = theme::kCanvasWidth - 2.0f * theme::kScreenMargin;
// Each tile's badge takes its own accent.
constexpr engine::Colour kBadgeColours[] = {theme::kSelected, theme::kGold, theme::kSuccess};

// `index` counts from 0 and must stay below the three entries of kBadgeColours, which it indexes
// unchecked. The object's name counts from 1, so index 0 makes "Comp1".
GreenLightCompInfo& AddTile(GameObject& page, AppContext& context, int index, const std::string& name,
                            GameObject& panel) {
  engine::Panel& card = widgets::AddCard(page, "Comp" + std::to_string(index + 1));
  card.Rect().Place(anchors::kTopLeft,
                    {theme::kScreenMargin, kTilesTop + static_cast<float>(index) * (kTileHeight + kTileGap)},
                    {kColumnWidth, kTileHeight});
  GameObject& tile = card.Object();

  engine::Panel& badge = widgets::AddShape(tile, "Badge", kBadgeColours[index], 80.0f);
  badge.Rect().Place(anchors::kLeft, {50.0f, 0.0f}, {160.0f, 160.0f});
  // For an empty name substr(0, 1) gives an empty text instead of throwing, so the badge is then
  // left blank.
  Label& initial =
      widgets::AddText(badge.Object(), "Initial", name.substr(0, 1), theme::kTitleSize, theme::kTextOnPrimary);
  initial.SetBold(true);
  initial.align = engine::TextAlign::kCentre;

  Label& title = widgets::AddText(tile, "CompNameText", name, theme::kHeadingSize * 0.85f, theme::kTextOnCard);
  title.SetBold(true);
  title.wrap = false;
  // The text column starts at 250, which is 40 past the badge's right edge (50 + 160 = 210), and
  // the width leaves another 40 free on the right.
  title.Rect().Place(anchors::kTopLeft, {250.0f, 45.0f}, {kColumnWidth - 290.0f, 80.0f});
  Label& total = widgets::AddText(tile, "VoteTotalTXT", "", theme::kHeadingSize, theme::kTextOnCard);
  total.SetBold(true);
  total.wrap = false;
  total.Rect().Place(anchors::kTopLeft, {250.0f, 160.0f}, {150.0f, 80.0f});
  Label& votes = widgets::AddText(tile, "VotesCaption", "votes", theme::kSmallSize, theme::kMutedOnCard);
  votes.Rect().Place(anchors::kTopLeft, {400.0f, 170.0f}, {160.0f, 64.0f});

  engine::Button& vote = engine::ui::AddButton(tile, "VoteButton", "Vote", theme::kButtonTextSize);
  widgets::StylePrimary(vote);
  vote.cornerRadius = 65.0f;
  vote.Rect().Place(anchors::kBottomRight, {-50.0f, -45.0f}, {250.0f, 120.0f});

  auto& info = tile.AddComponent<GreenLightCompInfo>(context);
  info.CompName = name;
  info.GLGB = &panel;
  info.VoteTotalTXT = &total;
  // The handler holds a reference to the component, which sits on the same tile as the button.
  vote.onClick = [&info] { info.VoteThisComp(); };
  return info;
}

// The vote panel: a card over a dimmed screen with the competition's name, the price, the message
// line, and the send and close controls.
GreenLightManager& AddVotePanel(GameObject& overlayParent, AppContext& context) {
  engine::Panel& scrim = widgets::AddShape(overlayParent, "GLGB", theme::kScrim, 0.0f);
  // The scrim has to take touches itself, or presses beside the card would reach the page beneath.
  scrim.raycastTarget = true;
  GameObject& panel = scrim.Object();
  engine::Panel& card = widgets::AddCard(panel, "VoteCard");
  card.Rect().Place(anchors::kCentre, {0.0f, 0.0f}, {945.0f, 1090.0f});
  GameObject& body = card.Object();

  engine::Panel& badge = widgets::AddShape(body, "VoteBadge", theme::kGold, 80.0f);
  widgets::PlaceCentred(badge.Rect(), 70.0f, {160.0f, 160.0f});
  widgets::AddCoinIcon(badge.Object()).Rect().Place(anchors::kCentre, {0.0f, 0.0f}, {96.0f, 96.0f});
  Label& heading = widgets::AddTitle(body, "VoteTitle", "Vote for", 260.0f);
  heading.colour = theme::kMutedOnCard;
  heading.SetFontSize(theme::kBodySize);
  heading.SetBold(false);
  widgets::PlaceRow(heading.Rect(), 260.0f, 80.0f);
  Label& name = widgets::AddTitle(body, "NameText", "", 340.0f);
  name.colour = theme::kTextOnCard;
  name.SetFontSize(theme::kHeadingSize);
  widgets::PlaceRow(name.Rect(), 340.0f, 100.0f);
  Label& price = widgets::AddBodyText(body, "VotePrice", "One vote costs 1 coin. Vote as often as you like.", 450.0f);
  price.colour = theme::kMutedOnCard;
  Label& message = widgets::AddErrorLabel(body, "ErrorText", 600.0f);
  engine::Button& send = widgets::AddPrimaryButton(body, "SendButton", "Send vote", 700.0f);
  engine::Button& close = widgets::AddSecondaryButton(body, "CloseButton", "Close", 880.0f);
  close.normalColour = theme::kCardMuted;
  close.pressedColour = theme::kMutedOnCard.Faded(0.3f);
  if (Label* caption = close.Caption()) caption->colour = theme::kTextOnCard;

  auto& manager = panel.AddComponent<GreenLightManager>(context);
  // The manager sits on the very object it is given here, the scrim, so hiding that object hides
  // the dimming and the card together.
  manager.ThisGB = &panel;
  manager.SendButton = &send;
  manager.NameText = &name;
  manager.ErrorText = &message;
  send.onClick = [&manager] { manager.SendVote(); };
  close.onClick = [&manager] { manager.Close(); };
  panel.SetActive(false);
  return manager;
}

}  // namespace

GameObject& AddComingSoonVoting(GameObject& page, GameObject& overlayParent, AppContext& context) {
  GreenLightManager& manager = AddVotePanel(overlayParent, context);
  const auto& names = context.Platform().config.comingSoonNames;
  GameObject* tiles[3] = {};
  // The limit of 3 matches both `tiles` and kBadgeColours, so all three must grow together.
  // Further names in the settings are ignored.
  for (int i = 0; i < 3 && i < static_cast<int>(names.size()); ++i) {
    tiles[i] = &AddTile(page, context, i, names[static_cast<std::size_t>(i)], manager.Object()).Object();
  }
  // With fewer than three names the remaining pointers stay null: two names set Comp1 and Comp2
  // and leave Comp3 null.
  manager.Comp1 = tiles[0];
  manager.Comp2 = tiles[1];
  manager.Comp3 = tiles[2];
  return manager.Object();
}

}  // namespace brisk::app::competitions
