#pragma once
// Themed controls for screen builders, so that every screen looks the same. Each builder makes a
// child object of `parent` named `name`, styles it from Theme.h and returns its main control; the
// tree owns everything returned. Builders that take a `top` place the control for you in the
// usual column: `top` canvas units below the parent's top edge, spanning the parent's width less
// theme::kScreenMargin on each side. The others fill their parent until you place them, e.g.
// with PlaceRow or control.Rect().Place(...).
//
// A typical form, inside the content root of a screen made by BeginScreen (ScreenChrome.h):
//
//   GameObject& root = *chrome.content;
//   widgets::AddTitle(root, "Title", "Log in", theme::kTopInset);
//   widgets::AddTextInput(root, "EmailInput", "E-mail address", false, 420.0f);
//   widgets::AddTextInput(root, "PasswordInput", "Password", true, 600.0f);
//   widgets::AddErrorLabel(root, "ErrorText", 780.0f);
//   auto& submit = widgets::AddPrimaryButton(root, "SubmitButton", "Log in", 900.0f);
//   submit.onClick = [switcher = chrome.loadScene] { switcher->Loadscene("MainMenu"); };

#include <functional>
#include <string>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/ImageView.h"
#include "engine/Label.h"
#include "engine/Panel.h"
#include "engine/TextInput.h"
#include "engine/Toggle.h"
#include "app/core/Theme.h"

namespace brisk::app::widgets {

// --- Placement ---
// Spans the parent's width less `margin` on each side; `top` below the parent's top, `height` tall.
void PlaceRow(engine::RectTransform& rect, float top, float height, float margin = theme::kScreenMargin);
// Column `column` (0-based) of `columns` equal columns across the parent, its full height, less
// `gap` canvas units across (half on each side), for rows of tabs or buttons.
void PlaceColumn(engine::RectTransform& rect, int column, int columns, float gap = 0.0f);
// A fixed-size rectangle whose top edge is `top` below the parent's top, centred across.
void PlaceCentred(engine::RectTransform& rect, float top, engine::Vec2 size);

// --- Backgrounds and surfaces ---
// The full-screen navy background with soft decorative shapes; make it the first child of a
// screen's content so that everything else lies on top.
engine::Panel& AddScreenBackground(engine::GameObject& parent, std::string name = "Background");
// A white rounded card; fills its parent until placed. Give its children PlaceRow with `top`
// relative to the card.
engine::Panel& AddCard(engine::GameObject& parent, std::string name);
// A dialog: a white card of `size` centred over a dimmed screen. The dim layer is the object
// `name` (show and hide it to open and close the dialog) and takes the pointer, so nothing under
// it is pressed while it shows. Returns the card; give its children PlaceRow like a card's.
engine::Panel& AddDialog(engine::GameObject& parent, std::string name, std::string cardName, engine::Vec2 size);
// A dialog card's heading: bold, centred, in the card's text colour, at `top`.
engine::Label& AddDialogTitle(engine::GameObject& card, std::string name, std::string text, float top);
// A plain rounded shape in `colour` that takes no pointer input (decoration, icons, badges).
engine::Panel& AddShape(engine::GameObject& parent, std::string name, engine::Colour colour, float radius = 0.0f);

// --- Text ---
// A bold, centred screen title at `top`, white on the background.
engine::Label& AddTitle(engine::GameObject& parent, std::string name, std::string text, float top);
// Centred running text at `top`, muted white, wrapping, `height` tall.
engine::Label& AddBodyText(engine::GameObject& parent, std::string name, std::string text, float top,
                           float height = 120.0f);
// A label in the theme's body style with `colour` (left aligned); fills its parent until placed.
engine::Label& AddText(engine::GameObject& parent, std::string name, std::string text, float fontSize,
                       engine::Colour colour);
// The screen's error label at `top`: centred, in the error colour, empty until a controller writes
// to it. Name it as the controller's field is named ("ErrorText").
engine::Label& AddErrorLabel(engine::GameObject& parent, std::string name, float top);
// Puts `text` into a screen's message label in the success colour when `isSuccess`, otherwise in the
// error colour (progress and failure texts). `label` may be null (nothing happens); not owned.
void ShowStatus(engine::Label* label, std::string text, bool isSuccess = false);
// For controllers' wired fields, any of which a screen may leave null (then nothing happens):
// shows or hides `object`, and puts `text` into `label`; each only when it changes.
void SetShown(engine::GameObject* object, bool shown);
void SetText(engine::Label* label, std::string text);
// The text an input holds; empty text for a null input (an input a screen did not wire).
std::string TextOf(const engine::TextInput* input);

// --- Controls ---
// A teal pill button with a bold centred caption on a child "Text", at `top`, full column width.
engine::Button& AddPrimaryButton(engine::GameObject& parent, std::string name, std::string caption, float top);
// A glassy white-on-navy pill button for the second choice of a screen, at `top`.
engine::Button& AddSecondaryButton(engine::GameObject& parent, std::string name, std::string caption,
                                   float top);
// A round back button (an arrow) in the top-left corner that runs `onClick`.
engine::Button& AddBackButton(engine::GameObject& parent, std::function<void()> onClick,
                              std::string name = "BackButton");
// A white rounded one-line input with a dimmed placeholder at `top`; `password` masks the text.
engine::TextInput& AddTextInput(engine::GameObject& parent, std::string name, std::string placeholder,
                                bool password, float top);
// A themed toggle with a caption at `top` (box on the left, caption in white beside it).
engine::Toggle& AddToggle(engine::GameObject& parent, std::string name, std::string caption, bool isOn, float top);

// Styles an existing button as primary or secondary (colours, radius, caption size and colour).
void StylePrimary(engine::Button& button);
void StyleSecondary(engine::Button& button);

// --- Overlays ---
// What a notice card says: a glyph in a round badge of `badgeColour`, a heading and running text.
struct NoticeContent {
  std::string glyph;
  engine::Colour badgeColour = theme::kSelected;
  std::string title;
  std::string text;
  float textHeight = 240.0f;
  float cardHeight = 860.0f;
};
// Where a notice card's first button goes, `top` within the card (buttons are the caller's).
inline constexpr float kNoticeButtonTop = 660.0f;
// A white card centred over a dimmed screen: the scrim "name" fills `parent` and takes the pointer.
// Returns the card, for its buttons.
engine::GameObject& AddNoticeCard(engine::GameObject& parent, const std::string& name, NoticeContent content);

// --- Progress ---
// A spinning ring of dots (a Spinner with a LoadingIconScript turning it) of `diameter`, centred
// at `top`'s row; the icon turns at theme::kSpinnerSpeed degrees a second of scaled time.
engine::GameObject& AddLoadingIcon(engine::GameObject& parent, std::string name, float top, float diameter = 160.0f);

}  // namespace brisk::app::widgets
