/*
 * Builds the main menu's competition cards in code. BuildCardBody lays out the parts that card
 * templates share and returns pointers to them; BuildCard then adds a CompUIScript, hands it those
 * pointers and adds the enter and view-winner controls. The two template makers differ only in the
 * name and in the flag passed to BuildCard, which decides whether the entries badge shows.
 * Positions are in the card's own units, before the scale set on its root.
 */
#include "app/competitions/CompCardTemplate.h"

#include "app/competitions/CompUIScript.h"
#include "app/core/Icons.h"
#include "app/core/AppContext.h"
#include "app/core/Theme.h"
#include "app/core/Widgets.h"
#include "engine/Panel.h"
#include "engine/RectMask.h"

namespace brisk::app::competitions {
namespace {

using engine::GameObject;
using engine::Label;
using engine::Vec2;
namespace anchors = engine::anchors;

constexpr float kPad = 60.0f;
constexpr float kPictureInset = kCardPictureInset;
// The info area is measured from the bottom of the picture band, so a change to the band's height
// moves the text and controls with it.
constexpr float kInfoTop = kCardPictureSize.y;
constexpr float kEnterWidth = 400.0f;
constexpr float kEnterHeight = 140.0f;
constexpr float kDigitBox = 118.0f;
constexpr float kDigitCaptionHeight = 52.0f;

// Card text is kept from taking touches, so a press or drag that begins on a label is not caught
// by it.
Label& AddCardText(GameObject& parent, std::string name, std::string text, float size, engine::Colour colour,
                   bool bold) {
  Label& label = widgets::AddText(parent, std::move(name), std::move(text), size, colour);
  label.SetBold(bold);
  label.raycastTarget = false;
  return label;
}

// One countdown unit: the value in a tinted box with its caption below.
Label& AddDigitBox(GameObject& parent, std::string name, std::string caption, float left) {
  // The box's name is formed before `name` is moved into the value label below; the other way
  // round it would be built from a moved-from string. "HourTxt" gives the box "HourTxtBox" with
  // the label "HourTxt" inside.
  GameObject& box = parent.AddChild(name + "Box");
  box.Rect().Place(anchors::kTopLeft, {left, 0.0f}, {kDigitBox, kDigitBox});
  widgets::AddShape(box, "Fill", theme::kCardMuted, 22.0f).raycastTarget = false;
  Label& value = AddCardText(box, std::move(name), "00", theme::kHeadingSize, theme::kTextOnCard, true);
  value.align = engine::TextAlign::kCentre;
  value.wrap = false;
  // The card is drawn scaled down: the theme's small size is the least that stays readable.
  Label& unit = AddCardText(parent, caption + "Caption", caption, theme::kSmallSize, theme::kMutedOnCard, true);
  unit.align = engine::TextAlign::kCentre;
  unit.wrap = false;
  unit.Rect().Place(anchors::kTopLeft, {left, kDigitBox + 4.0f}, {kDigitBox, kDigitCaptionHeight});
  return value;
}

// `left` is the right edge of the digit box before it. The colon's width of 40 is exactly the gap
// to the next box, and its top is (118 - 80) / 2 = 19, which centres it on the boxes.
void AddColon(GameObject& parent, std::string name, float left) {
  Label& colon = AddCardText(parent, std::move(name), ":", theme::kHeadingSize, theme::kMutedOnCard, true);
  colon.align = engine::TextAlign::kCentre;
  // A line high in the middle of the digit boxes, so that a larger text size keeps it between them.
  colon.Rect().Place(anchors::kTopLeft, {left, (kDigitBox - 80.0f) * 0.5f}, {40.0f, 80.0f});
}

void BuildCard(GameObject& root, AppContext& context, bool isMainCompUI) {
  const CardParts parts = BuildCardBody(root);
  CompUIScript& script = root.AddComponent<CompUIScript>(context);
  script.IsMainCompUI = isMainCompUI;
  script.UIImage = parts.picture;
  script.CompNameTxt = parts.name;
  script.TickectTxt = parts.tickets;
  script.EntriesTxt = parts.entries;
  // The badge exists on both kinds of card, so the script's entry pointers are set either way; the
  // open list's card merely hides it.
  parts.entriesGB->SetActive(!isMainCompUI);
  WireCountdown(script, parts);

  // The enter button, and in its place on an ended entered card the view-winner control.
  GameObject& enterGB = parts.info->AddChild("EnterButtonGB");
  enterGB.Rect().Place(anchors::kBottomRight, {0.0f, -20.0f}, {kEnterWidth, kEnterHeight});
  engine::Button& enter = widgets::AddPrimaryButton(enterGB, "EnterButton", "Enter", 0.0f);
  // The stretch replaces the row position given by AddPrimaryButton, so the size of the button is
  // decided by its wrapper object alone.
  enter.Rect().Stretch();
  enter.onClick = [&script] { script.GoToCompInfo(); };
  script.EnterButton = &enter;
  script.EnterButtonGB = &enterGB;

  GameObject& winnerGB = parts.info->AddChild("ViewWinner");
  // This shares the enter button's corner and overlaps it, so only one of the two should be active
  // at a time. At 460 wide it begins at 660 in the 1120 wide info area, 40 clear of the 620 wide
  // countdown.
  winnerGB.Rect().Place(anchors::kBottomRight, {0.0f, -20.0f}, {kEnterWidth + 60.0f, kEnterHeight});
  engine::Button& viewWinner = widgets::AddPrimaryButton(winnerGB, "ViewWinnerButton", "View winner", 0.0f);
  viewWinner.Rect().Stretch();
  viewWinner.onClick = [&script] { script.GotoEndedCompScene(); };
  script.ViewWinner = &winnerGB;
  // It starts hidden on both kinds of card, leaving the enter button as the control shown first.
  winnerGB.SetActive(false);
}

}  // namespace

CardParts BuildCardBody(GameObject& root) {
  CardParts parts;
  root.Rect().Place(anchors::kTop, {0.0f, 0.0f}, kCardSize);
  // The scale applies to the whole tree, so 1240 by 1070 is drawn at about 945 by 816 canvas units
  // while the children keep using the unscaled sizes.
  root.Rect().SetScale(kCardScale);
  engine::Panel& card = root.AddComponent<engine::Panel>(theme::kCard, theme::kCardRadius);
  card.raycastTarget = false;

  // The picture, clipped to the band; a muted fill stands in until the picture has loaded.
  GameObject& band = root.AddChild("PictureBand");
  // The band is inset at the left, top and right but runs down to the info area: 1184 by 612,
  // ending at 640. This is the shape kCardPictureAspect describes, so a picture cropped to that
  // ratio fills it without distortion.
  band.Rect().Place(anchors::kTopLeft, {kPictureInset, kPictureInset},
                    {kCardPictureSize.x - 2 * kPictureInset, kCardPictureSize.y - kPictureInset});
  band.AddComponent<engine::RectMask>();
  engine::ImageView& picture = band.AddChild("UIImage").AddComponent<engine::ImageView>();
  // The colour tints the image as well, which is why ShowCachedPicture sets it to white together
  // with the picture.
  picture.colour = theme::kBackgroundGlow;
  picture.raycastTarget = false;
  parts.picture = &picture;

  // Entries: only the entered list's card shows how often the player entered.
  GameObject& entries = root.AddChild("EntriesGB");
  // The badge hangs on the root, not on the band, so the mask does not clip it. Its offsets of -40
  // and 40 put it 12 inside the band's right and top edges.
  entries.Rect().Place(anchors::kTopRight, {-kPad + 20.0f, 40.0f}, {340.0f, 96.0f});
  widgets::AddShape(entries, "Fill", theme::kScrim, 48.0f).raycastTarget = false;
  Label& entriesCaption = AddCardText(entries, "EntriesCaption", "Entries", theme::kSmallSize, theme::kMutedText, true);
  entriesCaption.wrap = false;
  // In the 340 wide badge the caption ends at 200, where the right-aligned count begins, so the
  // two do not run into each other.
  entriesCaption.Rect().Stretch(32.0f, 0.0f, 140.0f, 0.0f);
  Label& entriesText = AddCardText(entries, "EntriesTxt", "0", theme::kBodySize, theme::kText, true);
  entriesText.align = engine::TextAlign::kRight;
  entriesText.wrap = false;
  entriesText.Rect().Stretch(200.0f, 0.0f, 32.0f, 0.0f);
  parts.entries = &entriesText;
  parts.entriesGB = &entries;

  GameObject& info = root.AddChild("Info");
  info.Rect().Stretch(kPad, kInfoTop + 44.0f, kPad, 50.0f);
  parts.info = &info;

  Label& name = AddCardText(info, "CompNameTxt", "", theme::kHeadingSize, theme::kTextOnCard, true);
  name.wrap = false;
  name.Rect().Place(anchors::kTopLeft, {0.0f, 0.0f}, {kCardSize.x - 2 * kPad, 80.0f});
  parts.name = &name;

  // Ticket cost: the icon, the amount and a caption.
  GameObject& cost = info.AddChild("TicketCost");
  cost.Rect().Place(anchors::kTopLeft, {0.0f, 110.0f}, {700.0f, 64.0f});
  widgets::AddTicketIcon(cost, theme::kCard).Rect().Place(anchors::kLeft, {6.0f, 0.0f}, {78.0f, 54.0f});
  Label& tickets = AddCardText(cost, "TickectTxt", "0", theme::kButtonTextSize, theme::kTextOnCard, true);
  tickets.wrap = false;
  tickets.Rect().Place(anchors::kLeft, {110.0f, 0.0f}, {140.0f, 64.0f});
  Label& ticketsCaption =
      AddCardText(cost, "TicketCaption", "tickets to enter", theme::kSmallSize, theme::kMutedOnCard, false);
  ticketsCaption.wrap = false;
  ticketsCaption.Rect().Place(anchors::kLeft, {190.0f, 0.0f}, {500.0f, 64.0f});
  parts.tickets = &tickets;

  // The countdown: days with a day or more to go, else hours, minutes and seconds.
  GameObject& countdown = info.AddChild("Countdown");
  countdown.Rect().Place(anchors::kBottomLeft, {0.0f, 0.0f}, {620.0f, kDigitBox + kDigitCaptionHeight + 6.0f});

  GameObject& dateGB = countdown.AddChild("DateGB");
  // The days display and the digit boxes occupy the same countdown area, so only one of DateGB and
  // HoursGB may be active at once.
  dateGB.Rect().Place(anchors::kLeft, {0.0f, -20.0f}, {620.0f, 110.0f});
  widgets::AddShape(dateGB, "Fill", theme::kCardMuted, 55.0f).raycastTarget = false;
  widgets::AddClockIcon(dateGB, theme::kPrimaryPressed).Rect().Place(anchors::kLeft, {34.0f, 0.0f}, {58.0f, 58.0f});
  Label& daysText = AddCardText(dateGB, "DaysTxt", "", theme::kButtonTextSize, theme::kTextOnCard, true);
  daysText.wrap = false;
  daysText.Rect().Stretch(120.0f, 0.0f, 30.0f, 0.0f);
  parts.dateGB = &dateGB;
  parts.days = &daysText;

  GameObject& hoursGB = countdown.AddChild("HoursGB");
  hoursGB.Rect().Stretch();
  parts.hour = &AddDigitBox(hoursGB, "HourTxt", "HRS", 0.0f);
  AddColon(hoursGB, "Colon1", kDigitBox);
  parts.min = &AddDigitBox(hoursGB, "MinTxt", "MIN", kDigitBox + 40.0f);
  AddColon(hoursGB, "Colon2", 2 * kDigitBox + 40.0f);
  // The boxes start at 0, 158 and 316 (118 for each box plus 40 for each colon), so the row ends
  // at 434, within the countdown's 620.
  parts.sec = &AddDigitBox(hoursGB, "SecTxt", "SEC", 2 * kDigitBox + 80.0f);
  parts.hoursGB = &hoursGB;
  hoursGB.SetActive(false);
  return parts;
}

// Taking the base class lets a template with another kind of tile reuse the display. The pointers
// are copied as they are and stay owned by the card's tree.
void WireCountdown(CompetitionTile& card, const CardParts& parts) {
  card.DateGB = parts.dateGB;
  card.DaysTxt = parts.days;
  card.HoursGB = parts.hoursGB;
  card.HourTxt = parts.hour;
  card.MinTxt = parts.min;
  card.SecTxt = parts.sec;
}

// The builder keeps a reference to `context`, which must therefore outlive the template and not
// just this call.
engine::Template MakeOpenCompCardTemplate(AppContext& context) {
  return {"CompUI", [&context](GameObject& root) { BuildCard(root, context, true); }};
}

engine::Template MakeEnteredCompCardTemplate(AppContext& context) {
  return {"ActiveCompUI", [&context](GameObject& root) { BuildCard(root, context, false); }};
}

}  // namespace brisk::app::competitions
