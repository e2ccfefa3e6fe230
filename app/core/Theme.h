#pragma once
// The app's look in one place: colours, fonts, the type scale, sizes, spacing and corner radii.
// Every screen takes its values from here (through the builders in Widgets.h where it can), so
// that all screens look like one app. Units are canvas units of the 1125 x 2436 reference canvas.

#include "engine/Geometry.h"

namespace brisk::app::theme {

using engine::Colour;

// --- Colours ---
// Backgrounds: a deep navy screen with lighter navy shapes and cards on top.
inline constexpr Colour kBackground{14, 24, 48, 255};
inline constexpr Colour kBackgroundRaised{26, 41, 76, 255};   // shapes and bands on the background
inline constexpr Colour kBackgroundGlow{38, 60, 108, 255};    // the lightest navy, for highlights
inline constexpr Colour kScrim{6, 12, 26, 215};               // behind an overlay that blocks the screen
inline constexpr Colour kFade{6, 10, 22, 255};                // the screen-change fade, fully dark

// Surfaces: white cards with navy text.
inline constexpr Colour kCard{255, 255, 255, 255};
inline constexpr Colour kCardMuted{238, 243, 250, 255};       // a second tone inside a card
inline constexpr Colour kTextOnCard{20, 31, 58, 255};
inline constexpr Colour kMutedOnCard{102, 114, 140, 255};

// Text on the navy background.
inline constexpr Colour kText{255, 255, 255, 255};
inline constexpr Colour kMutedText{172, 188, 216, 255};

// Accents. kSelected is the selected / primary colour of every control.
inline constexpr Colour kSelected{63, 193, 201, 255};
inline constexpr Colour kPrimary = kSelected;
inline constexpr Colour kPrimaryPressed{43, 158, 166, 255};
inline constexpr Colour kPrimaryDisabled{63, 193, 201, 110};
inline constexpr Colour kTextOnPrimary{12, 28, 48, 255};
inline constexpr Colour kSecondary{255, 255, 255, 34};        // a glassy button on the background
inline constexpr Colour kSecondaryPressed{255, 255, 255, 70};
inline constexpr Colour kSecondaryDisabled{255, 255, 255, 16};
inline constexpr Colour kGold{255, 190, 64, 255};             // coins and tickets
inline constexpr Colour kGoldDeep{224, 146, 30, 255};
inline constexpr Colour kError{240, 84, 84, 255};
inline constexpr Colour kSuccess{76, 201, 128, 255};

// Inputs.
inline constexpr Colour kInputBackground{255, 255, 255, 255};
inline constexpr Colour kInputText = kTextOnCard;
inline constexpr Colour kInputPlaceholder{20, 31, 58, 115};
inline constexpr Colour kInputFocus = kSelected;

// --- Fonts --- (the renderer loads these; a Label's bold flag picks the second)
inline constexpr char kFontPath[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr char kBoldFontPath[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// --- Type scale (font sizes) ---
inline constexpr float kDisplaySize = 120.0f;  // the app name on the start screen
inline constexpr float kTitleSize = 84.0f;     // a screen's title
inline constexpr float kHeadingSize = 60.0f;   // a card's or section's heading
inline constexpr float kBodySize = 46.0f;      // running text, inputs
inline constexpr float kButtonTextSize = 50.0f;
inline constexpr float kSmallSize = 38.0f;     // hints, captions, error messages
inline constexpr float kTinySize = 32.0f;
// No text is smaller: 11 pixels on the default 450-pixel-wide window (a scale of 0.4).
inline constexpr float kSmallestTextSize = 27.5f;

// --- Sizes, spacing, radii ---
inline constexpr float kCanvasWidth = engine::kCanvasWidth;
inline constexpr float kCanvasHeight = engine::kCanvasHeight;
inline constexpr float kScreenMargin = 90.0f;      // left and right edge of a screen's content
inline constexpr float kTopInset = 150.0f;         // above a screen's title (status bar room)
inline constexpr float kGap = 40.0f;               // between related controls
inline constexpr float kSectionGap = 90.0f;        // between groups of controls
inline constexpr float kButtonHeight = 156.0f;
inline constexpr float kInputHeight = 144.0f;
inline constexpr float kBackButtonSize = 120.0f;
inline constexpr float kButtonRadius = 78.0f;      // pill-shaped buttons
inline constexpr float kInputRadius = 30.0f;
inline constexpr float kCardRadius = 48.0f;
inline constexpr float kCardPadding = 60.0f;
inline constexpr float kInputPadding = 40.0f;
inline constexpr float kButtonTextInset = 28.0f;  // a button's caption from its left and right ends

// --- Motion ---
inline constexpr float kFadeSpeed = 2.5f;          // alpha per second of the screen-change fade
inline constexpr float kSpinnerSpeed = 300.0f;     // degrees per second of the loading icon

}  // namespace brisk::app::theme
