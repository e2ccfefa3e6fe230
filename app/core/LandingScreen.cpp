/*
 * Builds the start screen: a prize illustration made of flat shapes, the app's name and tagline,
 * three chips, and the buttons that lead to registering and logging in. BeginScreen comes first,
 * because it supplies the content root, the screen switcher and the object that carries the
 * automatic login check. The illustration is laid out in its own square of 1000 by 1000, back to
 * front, so moving a call changes what covers what.
 */
#include "app/core/LandingScreen.h"

#include <string>

#include "app/core/AutoLoginManager.h"
#include "app/core/ScreenChrome.h"
#include "app/core/ScreenNames.h"
#include "app/core/Theme.h"
#include "app/core/Widgets.h"
#include "engine/Panel.h"

namespace brisk::app {

namespace {

using engine::Colour;
using engine::GameObject;
using engine::Vec2;
namespace anchors = engine::anchors;

// A shape placed by its centre on the illustration's square.
engine::Panel& Shape(GameObject& parent, std::string name, Colour colour, Vec2 centre, Vec2 size, float radius,
                     float rotation = 0.0f) {
  engine::Panel& shape = widgets::AddShape(parent, std::move(name), colour, radius);
  // Positions count from the parent's top left corner, so {500, 500} is the middle of the
  // illustration, while a shape nested in another one measures from that shape's corner.
  shape.Rect().Place(anchors::kTopLeft, anchors::kCentre, centre, size);
  shape.Rect().rotation = rotation;
  return shape;
}

// Each part scales with the diameter: at 130 the corner radius is 65, the outline 11.7 wide and
// the shine 23.4 by 59.8, centred in the coin.
void AddCoin(GameObject& parent, std::string name, Vec2 centre, float diameter) {
  engine::Panel& coin = Shape(parent, name, theme::kGold, centre, {diameter, diameter}, diameter * 0.5f);
  coin.outlineColour = theme::kGoldDeep;
  coin.outlineWidth = diameter * 0.09f;
  Shape(coin.Object(), name + "Shine", {255, 226, 150, 255}, {diameter * 0.5f, diameter * 0.5f},
        {diameter * 0.18f, diameter * 0.46f}, diameter * 0.09f);
}

void AddTicket(GameObject& parent, Vec2 centre, float rotation) {
  engine::Panel& ticket = Shape(parent, "Ticket", theme::kSelected, centre, {300.0f, 160.0f}, 26.0f, rotation);
  // The notches and the tear line of a ticket, turned with it.
  GameObject& body = ticket.Object();
  Shape(body, "TicketStar", theme::kCard, {110.0f, 80.0f}, {74.0f, 74.0f}, 37.0f, rotation);
}

// The prize illustration: a trophy on a glowing disc, with coins, a ticket, footsteps and confetti.
void AddIllustration(GameObject& parent) {
  GameObject& art = parent.AddChild("Illustration");
  widgets::PlaceCentred(art.Rect(), 230.0f, {1000.0f, 1000.0f});

  // Added first to stay behind the rest. Each radius is half the size, which makes a disc.
  Shape(art, "Glow", theme::kBackgroundRaised, {500.0f, 500.0f}, {860.0f, 860.0f}, 430.0f);
  Shape(art, "GlowInner", theme::kBackgroundGlow, {500.0f, 500.0f}, {640.0f, 640.0f}, 320.0f);

  // Footsteps across the disc: a walk ends at the prize.
  const Vec2 steps[] = {{150.0f, 860.0f}, {215.0f, 800.0f}, {235.0f, 900.0f}, {300.0f, 840.0f}};
  // The bound has to match the number of entries in `steps`.
  for (int i = 0; i < 4; ++i) {
    Shape(art, "Step" + std::to_string(i), {63, 193, 201, 150}, steps[i], {40.0f, 66.0f}, 20.0f, 35.0f);
  }

  // The trophy.
  const Colour gold = theme::kGold;
  // A clear fill with a thick outline leaves a ring. The handles come before the cup so that it
  // hides their inner parts: this one spans 315 to 465 and the cup starts at 355, leaving 40 in
  // view.
  engine::Panel& leftHandle = Shape(art, "HandleLeft", engine::colours::kClear, {390.0f, 420.0f}, {150.0f, 170.0f}, 75.0f);
  leftHandle.outlineColour = theme::kGoldDeep;
  leftHandle.outlineWidth = 26.0f;
  engine::Panel& rightHandle = Shape(art, "HandleRight", engine::colours::kClear, {610.0f, 420.0f}, {150.0f, 170.0f}, 75.0f);
  rightHandle.outlineColour = theme::kGoldDeep;
  rightHandle.outlineWidth = 26.0f;
  Shape(art, "Cup", gold, {500.0f, 430.0f}, {290.0f, 320.0f}, 110.0f);
  Shape(art, "CupRim", {255, 214, 110, 255}, {500.0f, 290.0f}, {310.0f, 52.0f}, 26.0f);
  Shape(art, "CupShine", {255, 230, 160, 255}, {435.0f, 430.0f}, {36.0f, 170.0f}, 18.0f);
  Shape(art, "Stem", theme::kGoldDeep, {500.0f, 620.0f}, {70.0f, 110.0f}, 16.0f);
  Shape(art, "Base", gold, {500.0f, 690.0f}, {250.0f, 60.0f}, 24.0f);
  Shape(art, "Plinth", theme::kGoldDeep, {500.0f, 742.0f}, {320.0f, 54.0f}, 22.0f);
  engine::Panel& star = Shape(art, "CupStar", theme::kCard, {500.0f, 440.0f}, {84.0f, 84.0f}, 14.0f, 45.0f);
  // Replaces the card colour passed to Shape above.
  star.colour = {255, 250, 235, 255};

  AddCoin(art, "CoinA", {195.0f, 420.0f}, 130.0f);
  AddCoin(art, "CoinB", {820.0f, 600.0f}, 150.0f);
  AddCoin(art, "CoinC", {745.0f, 805.0f}, 96.0f);
  AddTicket(art, {790.0f, 260.0f}, 18.0f);

  struct Confetti {
    Vec2 centre;
    Colour colour;
    float rotation;
  };
  const Confetti confetti[] = {
      {{150.0f, 200.0f}, theme::kGold, 20.0f},     {{300.0f, 110.0f}, theme::kSelected, -30.0f},
      {{660.0f, 90.0f}, theme::kError, 40.0f},      {{920.0f, 420.0f}, theme::kCard, -15.0f},
      {{110.0f, 620.0f}, theme::kError, 60.0f},     {{560.0f, 900.0f}, theme::kGold, -50.0f},
      {{900.0f, 860.0f}, theme::kSelected, 25.0f},  {{250.0f, 560.0f}, theme::kCard, 70.0f},
  };
  // Numbers the pieces in table order, so each gets its own name.
  int index = 0;
  for (const Confetti& piece : confetti) {
    Shape(art, "Confetti" + std::to_string(index++), piece.colour, piece.centre, {44.0f, 18.0f}, 9.0f, piece.rotation);
  }
}

// Three small steps of the game under the tagline: walk, earn, win.
void AddHowItWorks(GameObject& parent, float top) {
  GameObject& row = parent.AddChild("HowItWorks");
  widgets::PlaceRow(row.Rect(), top, 120.0f);
  struct Chip {
    const char* name;
    const char* text;
    Colour dot;
  };
  const Chip chips[] = {{"WalkChip", "Walk", theme::kSelected},
                        {"EarnChip", "Earn", theme::kGold},
                        {"WinChip", "Win", theme::kError}};
  const float width = 290.0f;
  // Splits what the three chips leave between the margins into two gaps: an inner width of 930
  // would give (930 - 870) / 2 = 30. Below 870 the gap turns negative and the chips overlap.
  const float gap = (theme::kCanvasWidth - 2.0f * theme::kScreenMargin - 3.0f * width) / 2.0f;
  for (int i = 0; i < 3; ++i) {
    engine::Panel& chip = widgets::AddShape(row, chips[i].name, theme::kBackgroundRaised, 60.0f);
    // Chip i starts after i widths and i gaps, so the third ends at exactly the inner width.
    chip.Rect().Place(anchors::kTopLeft, {static_cast<float>(i) * (width + gap), 0.0f}, {width, 120.0f});
    engine::Panel& dot = widgets::AddShape(chip.Object(), "Dot", chips[i].dot, 22.0f);
    dot.Rect().Place(anchors::kLeft, {44.0f, 0.0f}, {44.0f, 44.0f});
    engine::Label& label = widgets::AddText(chip.Object(), "Text", chips[i].text, theme::kBodySize, theme::kText);
    label.SetBold(true);
    label.Rect().Stretch(110.0f, 0.0f, 20.0f, 0.0f);
  }
}

}  // namespace

void BuildLandingScreen(AppContext& context) {
  ScreenChrome chrome = BeginScreen(context.Engine());
  GameObject& root = *chrome.content;

  AddIllustration(root);

  engine::Label& name = widgets::AddTitle(root, "AppName", "Brisklane", 1270.0f);
  name.SetFontSize(theme::kDisplaySize);
  // Sets the row's height to 170 for the display font; it then ends at 1440, just above the
  // tagline at 1450.
  widgets::PlaceRow(name.Rect(), 1270.0f, 170.0f);
  widgets::AddBodyText(root, "Tagline", "Walk, earn coins, win prizes.", 1450.0f, 140.0f);
  AddHowItWorks(root, 1640.0f);

  // The click handlers copy this pointer rather than refer to `chrome`, a local that is gone when
  // a click arrives.
  LoadScene* switcher = chrome.loadScene;
  widgets::AddPrimaryButton(root, "RegisterButton", "Register", 1930.0f).onClick = [switcher] {
    switcher->Loadscene(std::string(screens::Register));
  };
  widgets::AddSecondaryButton(root, "LoginButton", "Login", 2120.0f).onClick = [switcher] {
    switcher->Loadscene(std::string(screens::Login));
  };

  // Only attached here; the setting is read in the component's Start(), and a stored 1 then leaves
  // this screen without a button press.
  auto& autoLogin = chrome.sceneManager->AddComponent<AutoLoginManager>(context.Settings());
  autoLogin.SceneChange = switcher;
}

}  // namespace brisk::app
