/*
 * Builds the pieces that account forms are assembled from, each added as children of the object
 * passed in and styled from the theme. Both emblems start from the same glowing disc and differ
 * only in what is drawn on it. Most pieces take their distance from the top as an argument or from
 * the constants in the header, so heights here must be kept in step with those positions. Returned
 * references point at parts owned by the object tree, for the caller to wire or adjust.
 */
#include "app/accounts/AccountScreenParts.h"

#include <utility>

#include "app/core/Theme.h"
#include "app/core/Widgets.h"
#include "engine/Panel.h"

namespace brisk::app::accounts::parts {
namespace {

using engine::GameObject;
namespace anchors = engine::anchors;

constexpr float kEmblemSize = 210.0f;

// The glow is 1.5 times the disc, 315 against 210 units, and starts a quarter of the disc size
// higher. That 52.5 equals the rim on each side, (315 - 210) / 2, so `top` refers to the disc and
// not to its glow. The corner values are half of each side, which makes both shapes round.
engine::Panel& AddDisc(GameObject& parent, float top) {
  engine::Panel& glow = widgets::AddShape(parent, "Emblem", theme::kBackgroundRaised, kEmblemSize * 0.75f);
  widgets::PlaceCentred(glow.Rect(), top - kEmblemSize * 0.25f, {kEmblemSize * 1.5f, kEmblemSize * 1.5f});
  engine::Panel& disc = widgets::AddShape(glow.Object(), "EmblemDisc", theme::kPrimary, kEmblemSize * 0.5f);
  disc.Rect().Place(anchors::kCentre, {0.0f, 0.0f}, {kEmblemSize, kEmblemSize});
  return disc;
}

}  // namespace

GameObject& AddEmblem(GameObject& parent, std::string glyph, float top) {
  engine::Panel& disc = AddDisc(parent, top);
  engine::Label& mark = widgets::AddText(disc.Object(), "EmblemGlyph", std::move(glyph), 110.0f, theme::kTextOnPrimary);
  mark.SetBold(true);
  mark.align = engine::TextAlign::kCentre;
  // The disc's parent is the glow, the root of the emblem, so the caller gets the object that
  // holds all of it.
  return *disc.Object().Parent();
}

GameObject& AddLockEmblem(GameObject& parent, float top) {
  engine::Panel& disc = AddDisc(parent, top);
  GameObject& body = disc.Object();
  // Filled with the disc's own colour, so only the 12 unit outline stands out and the shape reads
  // as a ring.
  engine::Panel& shackle = widgets::AddShape(body, "LockShackle", theme::kPrimary, 34.0f);
  shackle.outlineColour = theme::kTextOnPrimary;
  shackle.outlineWidth = 12.0f;
  shackle.Rect().Place(anchors::kTopLeft, anchors::kCentre, {105.0f, 80.0f}, {68.0f, 92.0f});
  engine::Panel& lock = widgets::AddShape(body, "LockBody", theme::kTextOnPrimary, 16.0f);
  // 105 is the middle of the 210 unit disc. The body spans 93 to 171 vertically and the shackle 34
  // to 126, so they overlap by 33 units and leave no gap between them.
  lock.Rect().Place(anchors::kTopLeft, anchors::kCentre, {105.0f, 132.0f}, {112.0f, 78.0f});
  engine::Panel& hole = widgets::AddShape(lock.Object(), "LockHole", theme::kPrimary, 9.0f);
  hole.Rect().Place(anchors::kCentre, {0.0f, 0.0f}, {18.0f, 34.0f});
  return *body.Parent();
}

// The intro is 180 units high from 640, so it ends at 820, just above the e-mail input that
// AddEmailStep puts at 840. A taller intro would run into it.
void AddHeading(GameObject& parent, std::string title, std::string intro) {
  widgets::AddTitle(parent, "Title", std::move(title), kTitleTop);
  // Three lines: a long e-mail address in it is cut onto a line of its own and more.
  widgets::AddBodyText(parent, "Intro", std::move(intro), kIntroTop, 180.0f);
}

GameObject& AddAppleSignInPanel(GameObject& parent, float top, std::function<void()> onPress) {
  GameObject& panel = parent.AddChild("AppleSignInButton");
  // No side margin here: the rows inside bring their own, and a margin on the panel as well would
  // inset them twice.
  widgets::PlaceRow(panel.Rect(), top, 300.0f, 0.0f);

  GameObject& divider = panel.AddChild("OrDivider");
  widgets::PlaceRow(divider.Rect(), 0.0f, 60.0f);
  // The column width less a 140 unit gap for the word "or", shared equally by the two lines.
  const float lineWidth = (theme::kCanvasWidth - 2.0f * theme::kScreenMargin - 140.0f) / 2.0f;
  engine::Panel& left = widgets::AddShape(divider, "LineLeft", theme::kBackgroundGlow, 2.0f);
  left.Rect().Place(anchors::kLeft, {0.0f, 0.0f}, {lineWidth, 4.0f});
  engine::Panel& right = widgets::AddShape(divider, "LineRight", theme::kBackgroundGlow, 2.0f);
  right.Rect().Place(anchors::kRight, {0.0f, 0.0f}, {lineWidth, 4.0f});
  engine::Label& orText = widgets::AddText(divider, "OrText", "or", theme::kSmallSize, theme::kMutedText);
  orText.align = engine::TextAlign::kCentre;

  engine::Button& apple = widgets::AddSecondaryButton(panel, "AppleButton", "Sign in with Apple", 110.0f);
  apple.normalColour = theme::kCard;
  apple.pressedColour = theme::kCardMuted;
  apple.disabledColour = {255, 255, 255, 110};
  // The fill was changed to the card colour above, so the caption is made black to stay readable
  // on it.
  if (engine::Label* caption = apple.Caption()) caption->colour = {0, 0, 0, 255};
  apple.onClick = std::move(onPress);
  return panel;
}

// No action is attached here; the caller sets one on the returned button.
engine::Button& AddFooter(GameObject& parent, std::string question, std::string name, std::string caption) {
  widgets::AddBodyText(parent, "FooterText", std::move(question), kFooterTextTop, 80.0f);
  return widgets::AddSecondaryButton(parent, std::move(name), std::move(caption), kFooterButtonTop);
}

engine::Label& AddSectionLabel(GameObject& parent, std::string name, std::string text, float top) {
  engine::Label& label = widgets::AddText(parent, std::move(name), std::move(text), theme::kSmallSize,
                                          theme::kMutedText);
  label.SetBold(true);
  widgets::PlaceRow(label.Rect(), top, 60.0f, theme::kScreenMargin + 10.0f);
  return label;
}

void MakeDisplayOnly(engine::TextInput& input) {
  input.interactable = false;
  input.backgroundColour = theme::kBackgroundRaised;
  input.textColour = theme::kText;
  input.placeholderColour = theme::kMutedText;
}

engine::GameObject& AddRewardNote(GameObject& parent, std::string text, float top) {
  engine::Panel& card = widgets::AddShape(parent, "RewardNote", theme::kBackgroundRaised, theme::kCardRadius);
  widgets::PlaceRow(card.Rect(), top, 200.0f);
  GameObject& body = card.Object();

  engine::Panel& ticket = widgets::AddShape(body, "NoteTicket", theme::kSelected, 18.0f);
  ticket.Rect().Place(anchors::kLeft, anchors::kCentre, {110.0f, 8.0f}, {150.0f, 84.0f});
  ticket.Rect().rotation = -12.0f;
  engine::Panel& star = widgets::AddShape(ticket.Object(), "NoteTicketStar", theme::kCard, 19.0f);
  star.Rect().Place(anchors::kCentre, {-26.0f, 0.0f}, {38.0f, 38.0f});
  star.Rect().rotation = -12.0f;
  engine::Panel& coin = widgets::AddShape(body, "NoteCoin", theme::kGold, 45.0f);
  coin.outlineColour = theme::kGoldDeep;
  coin.outlineWidth = 9.0f;
  coin.Rect().Place(anchors::kLeft, anchors::kCentre, {190.0f, -18.0f}, {90.0f, 90.0f});

  engine::Label& note = widgets::AddText(body, "NoteText", std::move(text), theme::kSmallSize, theme::kText);
  // The text starts at 270, clear of the coin, whose right edge is at 190 + 45 = 235.
  note.Rect().Stretch(270.0f, 0.0f, theme::kCardPadding * 0.6f, 0.0f);
  return body;
}

// Only the opacity of the old disabled colour counts; its red, green and blue are dropped. Call
// this once per button, after its colours are set: the result has opacity 255, so a second call
// would mix at full strength and make the disabled colour equal the normal one.
void UseOpaqueDisabledColour(engine::Button& button) {
  // The normal colour at the disabled colour's opacity, mixed over the background once.
  const engine::Colour normal = button.normalColour;
  const float alpha = static_cast<float>(button.disabledColour.a) / 255.0f;
  auto mix = [alpha](std::uint8_t over, std::uint8_t under) {
    // Worked in floats because `over` may be darker than `under`, and the cast cuts off the
    // fraction. With opacity 128, 200 over 20 gives 20 + 180 * 0.502 = 110.
    return static_cast<std::uint8_t>(static_cast<float>(under) + (static_cast<float>(over) - static_cast<float>(under)) * alpha);
  };
  const engine::Colour under = theme::kBackground;
  button.disabledColour = {mix(normal.r, under.r), mix(normal.g, under.g), mix(normal.b, under.b), 255};
}

void LimitLength(engine::TextInput& input, std::size_t characters) { input.maxLength = characters; }

EmailStep AddEmailStep(engine::GameObject& parent) {
  engine::TextInput& emailInput = widgets::AddTextInput(parent, "EmailInput", "E-mail address", false, 840.0f);
  LimitLength(emailInput, 254);
  engine::Label& errorText = widgets::AddErrorLabel(parent, "ErrorText", 1005.0f);
  engine::Button& continueButton = widgets::AddPrimaryButton(parent, "ContinueButton", "Continue", 1120.0f);
  // Has to follow the creation of the button, since it reads the colours set there.
  UseOpaqueDisabledColour(continueButton);
  return {emailInput, errorText, continueButton};
}

}  // namespace brisk::app::accounts::parts
