/*
 * Lays out the winners screen and hands its parts to the controller. BuildEndedCompetitionScreen
 * creates the chrome, the texts, the list and a hidden label for an empty list, then adds the
 * controller and stores pointers to the parts in its public fields. No card is made here: the
 * controller gets a template whose callback runs BuildEndedCard on a new root object. That builder
 * starts from the shared card body, hides the entry count and adds the winner badge, and the
 * card's script keeps the pointers it needs to fill the labels later.
 */
#include "app/competitions/EndedCompetitionScreen.h"

#include "app/competitions/CompCardTemplate.h"
#include "app/competitions/EndedCompCardGB.h"
#include "app/competitions/EndedCompManager.h"
#include "app/core/AppContext.h"
#include "app/core/ScreenChrome.h"
#include "app/core/ScreenNames.h"
#include "app/core/Theme.h"
#include "app/core/Widgets.h"
#include "engine/VerticalList.h"

namespace brisk::app::competitions {
namespace {

using engine::GameObject;
using engine::Label;
namespace anchors = engine::anchors;

constexpr float kListTop = 440.0f;
constexpr engine::Vec2 kWinnerSize{440.0f, 160.0f};

// The winner, in a gold pill where the competition card has its enter button. The winner's line
// holds "Winner Coming Soon" or "@" and a handle of 30 characters, on two lines when it must.
void AddWinnerBadge(GameObject& info, EndedCompCardGB& script) {
  // The corner radius is half the height, 160 / 2 = 80, which turns the short ends into half
  // circles.
  engine::Panel& badge = widgets::AddShape(info, "WinnerGB", theme::kGold, kWinnerSize.y / 2);
  badge.Rect().Place(anchors::kBottomRight, {0.0f, -14.0f}, kWinnerSize);
  Label& caption = widgets::AddText(badge.Object(), "WinnerCaption", "WINNER", theme::kSmallSize, theme::kTextOnCard);
  caption.SetBold(true);
  caption.wrap = false;
  caption.align = engine::TextAlign::kCentre;
  caption.Rect().Place(anchors::kTop, {0.0f, 6.0f}, {kWinnerSize.x, 52.0f});
  Label& winner = widgets::AddText(badge.Object(), "WinnerTxt", "", theme::kSmallSize, theme::kTextOnCard);
  winner.SetBold(true);
  winner.wrap = true;
  winner.align = engine::TextAlign::kCentre;
  // The width is 440 - 48 = 392, to keep the text off the rounded ends. The caption takes 6 to 58
  // from the top and this label 62 to 154, so two lines fit without touching the caption.
  winner.Rect().Place(anchors::kBottom, {0.0f, -6.0f}, {kWinnerSize.x - 48.0f, 92.0f});
  script.WinnerGB = &badge;
  script.WinnerCaption = &caption;
  script.WinnerTxt = &winner;
}

void BuildEndedCard(GameObject& root, AppContext& context) {
  const CardParts parts = BuildCardBody(root);
  auto& script = root.AddComponent<EndedCompCardGB>(context);
  script.UIImage = parts.picture;
  script.TickectTxt = parts.tickets;
  script.EntriesTxt = parts.entries;
  // Nobody's entry count is shown here.
  parts.entriesGB->SetActive(false);
  WireCountdown(script, parts);
  script.CompNameTxt = parts.name;
  AddWinnerBadge(*parts.info, script);
}

}  // namespace

// The callback holds a reference to `context`, which must therefore outlive the template and its
// copies.
engine::Template MakeEndedCompCardTemplate(AppContext& context) {
  return {"EndedCompUI", [&context](GameObject& root) { BuildEndedCard(root, context); }};
}

void BuildEndedCompetitionScreen(AppContext& context) {
  ScreenChromeOptions options;
  options.loadingScreen = true;
  options.tracking = context.Platform().tracking.get();
  options.loadingText = "Looking up the winners...";
  ScreenChrome chrome = BeginScreen(context.Engine(), options);
  GameObject& root = *chrome.content;

  AddBackButtonTo(chrome, screens::MainMenu);
  widgets::AddTitle(root, "TitleText", "Winners", theme::kTopInset);
  widgets::AddBodyText(root, "SubtitleText", "Who won the competitions that have ended", 270.0f, 80.0f)
      .SetFontSize(theme::kSmallSize);

  engine::VerticalList& list = root.AddChild("ActiveCompContentGB").AddComponent<engine::VerticalList>(48.0f);
  list.Rect().Stretch(0.0f, kListTop, 0.0f, 0.0f);
  list.padding = {0.0f, 20.0f, 0.0f, 120.0f};

  Label& empty = widgets::AddBodyText(root, "EmptyText", "No competition has ended yet. Winners appear here.",
                                      900.0f, 160.0f);
  empty.Object().SetActive(false);

  // The fields below are filled after the component is constructed, so its constructor can't use
  // them.
  auto& manager = root.AddChild("Manager").AddComponent<EndedCompManager>(context);
  manager.ActiveCompUIGB = MakeEndedCompCardTemplate(context);
  manager.ActiveCompContentGB = &list.Object();
  manager.LoadingScreen = chrome.fadeScreen;
  manager.EmptyText = &empty.Object();
}

}  // namespace brisk::app::competitions
