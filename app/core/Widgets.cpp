/*
 * Builds themed controls in layers: the engine's builder or AddChild makes the child object, a
 * helper here sets its colours, radius and font, and a placement function fixes its rectangle.
 * Larger pieces are assembled from smaller ones, so a later step often overrides what an earlier
 * one set, and the order of those steps matters. No state is kept here between calls; the returned
 * references point into the object tree under `parent`. The setters that accept null are for
 * controllers updating a screen once it is built.
 */
#include "app/core/Widgets.h"

#include <utility>

#include "app/core/LoadingIconScript.h"
#include "app/core/Spinner.h"
#include "engine/UiBuilder.h"

namespace brisk::app::widgets {

using engine::Vec2;
namespace anchors = engine::anchors;

// The anchors span the parent from left to right, so size.x is added to the parent's width instead
// of being a width: a margin of 90 gives -180, which makes a row 945 wide in a 1125-wide parent.
// The pivot at the top centre keeps the row centred and makes `top` the distance to its upper
// edge.
void PlaceRow(engine::RectTransform& rect, float top, float height, float margin) {
  rect.anchorMin = {0.0f, 0.0f};
  rect.anchorMax = {1.0f, 0.0f};
  rect.pivot = {0.5f, 0.0f};
  rect.position = {0.0f, top};
  rect.size = {-2.0f * margin, height};
}

// The anchors carry the column's share and the negative size takes the gap off it. Column 1 of 3
// runs from 1/3 to 2/3 of the parent; in a 945-wide parent that is 315 units, or 295 with a gap of
// 20. `columns` is a divisor, so it must be at least 1.
void PlaceColumn(engine::RectTransform& rect, int column, int columns, float gap) {
  const float share = 1.0f / static_cast<float>(columns);
  rect.anchorMin = {share * static_cast<float>(column), 0.0f};
  rect.anchorMax = {share * static_cast<float>(column + 1), 1.0f};
  rect.pivot = {0.5f, 0.5f};
  rect.position = {0.0f, 0.0f};
  rect.size = {-gap, 0.0f};
}

// `name` is also the prefix of the inner objects: "Offer" gives "OfferCard", "OfferBadge" and so
// on. The rows are stacked by fixed offsets: the badge takes 70 to 230, the heading 270 to about
// 388, and the text starts at 390, so the default height of 240 ends it at 630, above
// kNoticeButtonTop (660). A taller text needs its buttons moved down and a larger cardHeight.
engine::GameObject& AddNoticeCard(engine::GameObject& parent, const std::string& name, NoticeContent content) {
  engine::Panel& scrim = AddShape(parent, name, theme::kScrim, 0.0f);
  // AddShape has just switched this off; without it the controls under the scrim could still be
  // pressed.
  scrim.raycastTarget = true;
  engine::Panel& card = AddCard(scrim.Object(), name + "Card");
  card.Rect().Place(anchors::kCentre, {0.0f, 0.0f}, {945.0f, content.cardHeight});
  engine::GameObject& body = card.Object();
  engine::Panel& badge = AddShape(body, name + "Badge", content.badgeColour, 80.0f);
  PlaceCentred(badge.Rect(), 70.0f, {160.0f, 160.0f});
  engine::Label& mark = AddText(badge.Object(), name + "Mark", std::move(content.glyph), 100.0f, theme::kTextOnPrimary);
  mark.SetBold(true);
  mark.align = engine::TextAlign::kCentre;
  engine::Label& heading = AddTitle(body, name + "Title", std::move(content.title), 270.0f);
  heading.colour = theme::kTextOnCard;
  // Only the font shrinks here; the row keeps the height AddTitle worked out from kTitleSize.
  heading.SetFontSize(theme::kHeadingSize);
  engine::Label& text = AddBodyText(body, name + "Text", std::move(content.text), 390.0f, content.textHeight);
  text.colour = theme::kMutedOnCard;
  return body;
}

void PlaceCentred(engine::RectTransform& rect, float top, Vec2 size) { rect.Place(anchors::kTop, {0.0f, top}, size); }

engine::Panel& AddShape(engine::GameObject& parent, std::string name, engine::Colour colour, float radius) {
  engine::Panel& shape = engine::ui::AddPanel(parent, std::move(name), colour, radius);
  shape.raycastTarget = false;
  return shape;
}

engine::Panel& AddScreenBackground(engine::GameObject& parent, std::string name) {
  engine::Panel& background = AddShape(parent, std::move(name), theme::kBackground);
  engine::GameObject& object = background.Object();
  // Soft circles in lighter navy, partly off the canvas, so the screen is not one flat colour.
  struct Blob {
    Vec2 centre;
    float diameter;
    engine::Colour colour;
  };
  const Blob blobs[] = {
      {{1010.0f, 140.0f}, 620.0f, theme::kBackgroundRaised},
      {{80.0f, 1180.0f}, 420.0f, {22, 35, 66, 255}},
      {{1120.0f, 2420.0f}, 440.0f, {22, 35, 66, 255}},
      {{130.0f, 2460.0f}, 300.0f, theme::kBackgroundRaised},
  };
  int index = 0;
  for (const Blob& blob : blobs) {
    engine::Panel& circle =
        AddShape(object, "Blob" + std::to_string(index++), blob.colour, blob.diameter * 0.5f);
    // Anchored to the parent's top-left corner but pivoted on its own middle, so `centre` is where
    // the circle's middle lands. The first one reaches x = 1010 + 310 = 1320, past the 1125-wide
    // canvas.
    circle.Rect().Place(anchors::kTopLeft, anchors::kCentre, blob.centre, {blob.diameter, blob.diameter});
  }
  return background;
}

// Calls the engine's builder directly, so unlike AddShape it leaves raycastTarget as the builder
// set it.
engine::Panel& AddCard(engine::GameObject& parent, std::string name) {
  return engine::ui::AddPanel(parent, std::move(name), theme::kCard, theme::kCardRadius);
}

// The card is a child of the scrim, so showing or hiding the scrim takes the card with it. The
// caller gets the card back, and must reach the scrim by `name` or as the card's parent to open
// and close the dialog.
engine::Panel& AddDialog(engine::GameObject& parent, std::string name, std::string cardName, Vec2 size) {
  engine::Panel& scrim = AddShape(parent, std::move(name), theme::kScrim, 0.0f);
  scrim.raycastTarget = true;
  engine::Panel& card = AddCard(scrim.Object(), std::move(cardName));
  card.Rect().Place(anchors::kCentre, {0.0f, 0.0f}, size);
  return card;
}

engine::Label& AddText(engine::GameObject& parent, std::string name, std::string text, float fontSize,
                       engine::Colour colour) {
  engine::Label& label = engine::ui::AddLabel(parent, std::move(name), std::move(text), fontSize, colour);
  label.raycastTarget = false;
  return label;
}

engine::Label& AddTitle(engine::GameObject& parent, std::string name, std::string text, float top) {
  engine::Label& title = AddText(parent, std::move(name), std::move(text), theme::kTitleSize, theme::kText);
  title.SetBold(true);
  title.align = engine::TextAlign::kCentre;
  PlaceRow(title.Rect(), top, theme::kTitleSize * 1.4f);
  return title;
}

// Starts as a screen title and then replaces the colour, because AddTitle's white text would not
// show on a white card.
engine::Label& AddDialogTitle(engine::GameObject& card, std::string name, std::string text, float top) {
  engine::Label& title = AddTitle(card, std::move(name), std::move(text), top);
  title.colour = theme::kTextOnCard;
  title.SetFontSize(theme::kHeadingSize);
  return title;
}

engine::Label& AddBodyText(engine::GameObject& parent, std::string name, std::string text, float top, float height) {
  engine::Label& body = AddText(parent, std::move(name), std::move(text), theme::kBodySize, theme::kMutedText);
  body.align = engine::TextAlign::kCentre;
  // Keeps the first line at `top` however many lines the text wraps to.
  body.verticalAlign = engine::VerticalAlign::kTop;
  PlaceRow(body.Rect(), top, height);
  return body;
}

engine::Label& AddErrorLabel(engine::GameObject& parent, std::string name, float top) {
  engine::Label& error = AddText(parent, std::move(name), {}, theme::kSmallSize, theme::kError);
  error.SetBold(true);
  error.align = engine::TextAlign::kCentre;
  PlaceRow(error.Rect(), top, theme::kSmallSize * 2.6f);
  return error;
}

// Compares first, as SetText below does, so a controller can call it repeatedly without touching
// an object that is already in the wanted state.
void SetShown(engine::GameObject* object, bool shown) {
  if (object != nullptr && object->ActiveSelf() != shown) object->SetActive(shown);
}

void SetText(engine::Label* label, std::string text) {
  if (label != nullptr && label->Text() != text) label->SetText(std::move(text));
}

std::string TextOf(const engine::TextInput* input) { return input != nullptr ? input->Text() : std::string(); }

void ShowStatus(engine::Label* label, std::string text, bool isSuccess) {
  if (label == nullptr) return;
  // Set on every call because one label serves both outcomes: an error shown after a success would
  // otherwise stay green.
  label->colour = isSuccess ? theme::kSuccess : theme::kError;
  label->SetText(std::move(text));
}

namespace {

// Clear of the pill's rounded ends, so that a caption grown by the text size stays inside them.
void InsetCaption(engine::Label& caption) {
  caption.SetFontSize(theme::kButtonTextSize);
  caption.SetBold(true);
  // Takes 28 units off the left and right ends only, so a 945-wide button leaves its caption 889
  // units and the full height.
  caption.Rect().Stretch(theme::kButtonTextInset, 0.0f, theme::kButtonTextInset, 0.0f);
}

}  // namespace

void StylePrimary(engine::Button& button) {
  button.normalColour = theme::kPrimary;
  button.pressedColour = theme::kPrimaryPressed;
  button.disabledColour = theme::kPrimaryDisabled;
  // Half of kButtonHeight (156), which makes the ends full semicircles. A button of another height
  // needs its own radius set after styling, as AddBackButton does.
  button.cornerRadius = theme::kButtonRadius;
  if (engine::Label* caption = button.Caption()) {
    caption->colour = theme::kTextOnPrimary;
    InsetCaption(*caption);
  }
}

void StyleSecondary(engine::Button& button) {
  button.normalColour = theme::kSecondary;
  button.pressedColour = theme::kSecondaryPressed;
  button.disabledColour = theme::kSecondaryDisabled;
  button.cornerRadius = theme::kButtonRadius;
  if (engine::Label* caption = button.Caption()) {
    caption->colour = theme::kText;
    InsetCaption(*caption);
  }
}

engine::Button& AddPrimaryButton(engine::GameObject& parent, std::string name, std::string caption, float top) {
  engine::Button& button = engine::ui::AddButton(parent, std::move(name), std::move(caption), theme::kButtonTextSize);
  StylePrimary(button);
  PlaceRow(button.Rect(), top, theme::kButtonHeight);
  return button;
}

engine::Button& AddSecondaryButton(engine::GameObject& parent, std::string name, std::string caption, float top) {
  engine::Button& button = engine::ui::AddButton(parent, std::move(name), std::move(caption), theme::kButtonTextSize);
  StyleSecondary(button);
  PlaceRow(button.Rect(), top, theme::kButtonHeight);
  return button;
}

engine::Button& AddBackButton(engine::GameObject& parent, std::function<void()> onClick, std::string name) {
  engine::Button& button = engine::ui::AddButton(parent, std::move(name), "\u2190", theme::kHeadingSize);
  // Must come before the lines below: it sets the pill radius and the ordinary caption size, which
  // the round button then replaces with a radius of 60, half its side, and the larger heading size
  // for the arrow.
  StyleSecondary(button);
  button.cornerRadius = theme::kBackButtonSize * 0.5f;
  if (engine::Label* caption = button.Caption()) caption->SetFontSize(theme::kHeadingSize);
  button.Rect().Place(anchors::kTopLeft, {60.0f, 70.0f}, {theme::kBackButtonSize, theme::kBackButtonSize});
  button.onClick = std::move(onClick);
  return button;
}

engine::TextInput& AddTextInput(engine::GameObject& parent, std::string name, std::string placeholder, bool password,
                                float top) {
  engine::TextInput& input = engine::ui::AddTextInput(parent, std::move(name), std::move(placeholder), password);
  input.fontSize = theme::kBodySize;
  input.textColour = theme::kInputText;
  input.placeholderColour = theme::kInputPlaceholder;
  input.backgroundColour = theme::kInputBackground;
  input.focusedOutlineColour = theme::kInputFocus;
  input.cornerRadius = theme::kInputRadius;
  input.padding = theme::kInputPadding;
  PlaceRow(input.Rect(), top, theme::kInputHeight);
  return input;
}

engine::Toggle& AddToggle(engine::GameObject& parent, std::string name, std::string caption, bool isOn, float top) {
  engine::Toggle& toggle = engine::ui::AddToggle(parent, std::move(name), std::move(caption), isOn, theme::kBodySize);
  toggle.boxColour = theme::kCard;
  toggle.checkColour = theme::kSelected;
  toggle.cornerRadius = 16.0f;
  // The caption is found through the child named "Label"; if there is no such child, or it holds
  // no Label component, the caption keeps the colour it was built with.
  if (engine::GameObject* label = toggle.Object().FindChild("Label", true)) {
    if (auto* text = label->GetComponent<engine::Label>()) text->colour = theme::kText;
  }
  PlaceRow(toggle.Rect(), top, 84.0f);
  return toggle;
}

engine::GameObject& AddLoadingIcon(engine::GameObject& parent, std::string name, float top, float diameter) {
  engine::GameObject& icon = parent.AddChild(std::move(name));
  icon.AddComponent<Spinner>(theme::kSelected);
  // Goes on the same object as the Spinner, since the ring of dots turns with its object's
  // rotation.
  icon.AddComponent<LoadingIconScript>().speed = theme::kSpinnerSpeed;
  PlaceCentred(icon.Rect(), top, {diameter, diameter});
  return icon;
}

}  // namespace brisk::app::widgets
