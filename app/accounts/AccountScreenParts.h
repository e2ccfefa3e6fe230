#pragma once
// Pieces the account screens share, built from the theme's widgets so the screens match the start
// screen: a round emblem above the title, the "or" divider with the Apple button, and the footer
// that offers the other way in.

#include <functional>
#include <string>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Label.h"
#include "engine/TextInput.h"

namespace brisk::app::accounts::parts {

// Where the parts of a form screen sit, in canvas units from the top.
inline constexpr float kEmblemTop = 230.0f;
inline constexpr float kTitleTop = 500.0f;
inline constexpr float kIntroTop = 640.0f;
inline constexpr float kNoteTop = 1680.0f;
inline constexpr float kFooterTextTop = 1975.0f;
inline constexpr float kFooterButtonTop = 2120.0f;  // where the start screen has its second button

// A teal disc with a bold glyph in it, centred at `top`.
engine::GameObject& AddEmblem(engine::GameObject& parent, std::string glyph, float top = kEmblemTop);
// A teal disc with a drawn padlock, for the password screens.
engine::GameObject& AddLockEmblem(engine::GameObject& parent, float top = kEmblemTop);

// The title and the line under it.
void AddHeading(engine::GameObject& parent, std::string title, std::string intro);

// The "AppleSignInButton" panel at `top`: an "or" divider and a white "Sign in with Apple" button
// that runs `onPress`. Hiding the panel hides both.
engine::GameObject& AddAppleSignInPanel(engine::GameObject& parent, float top, std::function<void()> onPress);

// A muted question and a secondary button under it, at the bottom of the screen.
engine::Button& AddFooter(engine::GameObject& parent, std::string question, std::string name, std::string caption);

// A raised navy card at `top` with a coin and a ticket beside `text`: what the screen leads to.
engine::GameObject& AddRewardNote(engine::GameObject& parent, std::string text, float top);

// Gives a button an opaque greyed-out colour: a translucent one lets the background show through.
void UseOpaqueDisabledColour(engine::Button& button);

// A small bold caption above a group of inputs, left aligned in the column.
engine::Label& AddSectionLabel(engine::GameObject& parent, std::string name, std::string text, float top);

// Restyles an input as display only: muted, and not editable.
void MakeDisplayOnly(engine::TextInput& input);

// Sets how many characters an input takes: enough for any real value, short of what the server
// refuses as too long.
void LimitLength(engine::TextInput& input, std::size_t characters);

// The controls of an e-mail step (registration's and login's first screen), owned by their objects.
struct EmailStep {
  engine::TextInput& emailInput;   // "EmailInput"
  engine::Label& errorText;        // "ErrorText"
  engine::Button& continueButton;  // "ContinueButton"
};

// The e-mail input, its message line and the continue button, under the heading.
EmailStep AddEmailStep(engine::GameObject& parent);

}  // namespace brisk::app::accounts::parts
