// Popups and banners come and go: each motion starts away from the builder's pose and ends exactly
// on it, the way out ends with the object off (or handed over), nothing takes input on its way
// out, and the reduced form only fades.

#include <gtest/gtest.h>

#include "engine/Appearance.h"
#include "engine/Application.h"
#include "engine/FadeGroup.h"
#include "engine/UiBuilder.h"
#include "support/TableCase.h"

namespace brisk::engine {
namespace {

// Runs a popup's entrance and exit frame by frame and checks its alpha, scale, position and active
// state partway and at the end. AddPopup builds a hidden popup at kPlace, Show and Hide start the
// motions, and the frame counts below say how long each needs. Checks at the end compare exactly,
// because a popup that lands slightly off its place would stay there.
constexpr Vec2 kPlace{40.0f, 300.0f};
constexpr int kEntranceFrames = 14;  // 0.22 s at 60 frames a second, rounded up
// 0.16 * 60 = 9.6, so the tenth frame completes it.
constexpr int kExitFrames = 10;      // 0.16 s

// Holds plain pointers to what the Application owns; they must not be used once the popup is
// destroyed.
struct Popup {
  GameObject* object = nullptr;
  Appearance* appearance = nullptr;
  // Dereferences without a check, so the object must have a FadeGroup. AddPopup adds none itself,
  // and the tests call this only after Show.
  FadeGroup& Fade() const { return *object->GetComponent<FadeGroup>(); }
  RectTransform& Rect() const { return object->Rect(); }
};

// The popup is placed before any motion starts, since that pose is the one each entrance must end
// on. It starts inactive, so Show has to switch it on.
Popup AddPopup(Application& app, AppearanceMotion motion, bool fadeOnly) {
  GameObject& popup = app.CreateObject("Popup");
  popup.Rect().Place(anchors::kTop, kPlace, {600.0f, 400.0f});
  popup.SetActive(false);
  auto& appearance = popup.AddComponent<Appearance>();
  appearance.motion = motion;
  appearance.fadeOnly = fadeOnly;
  return {&popup, &appearance};
}

TEST(Appearance, EachMotionStartsAwayFromItsPlaceAndEndsExactlyOnIt) {
  const struct {
    const char* label;
    AppearanceMotion motion;
    bool fadeOnly;
    bool grows;
    bool slides;
  } cases[] = {
      {"pop", AppearanceMotion::kPop, false, true, false},
      {"slide down", AppearanceMotion::kSlideDown, false, false, true},
      {"fade", AppearanceMotion::kFade, false, false, false},
      {"pop, reduced to a fade", AppearanceMotion::kPop, true, false, false},
      {"slide, reduced to a fade", AppearanceMotion::kSlideDown, true, false, false},
  };
  for (const auto& c : cases) {
    const test::TableCase row(c.label);
    Application app;
    const Popup popup = AddPopup(app, c.motion, c.fadeOnly);
    popup.appearance->Show();
    EXPECT_TRUE(popup.object->ActiveSelf());
    // Three frames are 0.05 s of the 0.22 s entrance, so the motion is surely under way and not
    // yet done.
    app.RunFrames(3);
    EXPECT_TRUE(popup.appearance->Moving());
    EXPECT_GT(popup.Fade().alpha, 0.0f);
    EXPECT_LT(popup.Fade().alpha, 1.0f);
    // Comparing with the flag checks both directions: a pop must be below full size, and the other
    // motions must not change the scale at all. The next check does the same for sliding, which
    // starts at a smaller y.
    EXPECT_EQ(popup.Rect().scale.x < 1.0f, c.grows);
    EXPECT_EQ(popup.Rect().position.y < kPlace.y, c.slides);
    EXPECT_EQ(popup.Rect().position.x, kPlace.x);

    app.RunFrames(kEntranceFrames);
    EXPECT_FALSE(popup.appearance->Moving());
    EXPECT_EQ(popup.Fade().alpha, 1.0f);
    EXPECT_EQ(popup.Rect().scale, (Vec2{1.0f, 1.0f}));
    EXPECT_EQ(popup.Rect().position, kPlace);

    popup.appearance->Hide();
    app.RunFrames(3);
    EXPECT_TRUE(popup.object->ActiveSelf());
    EXPECT_TRUE(popup.appearance->Leaving());
    EXPECT_LT(popup.Fade().alpha, 1.0f);
    // With the 3 frames above this makes 13, past the 10 the exit needs.
    app.RunFrames(kExitFrames);
    EXPECT_FALSE(popup.object->ActiveSelf());
    // Back on its own pose for the next entrance.
    EXPECT_EQ(popup.Rect().position, kPlace);
    EXPECT_EQ(popup.Fade().alpha, 1.0f);
  }
}

TEST(Appearance, ALeavingPopupTakesNoPressAndTurnsBackWhenShownAgain) {
  Application app;
  const Popup popup = AddPopup(app, AppearanceMotion::kPop, false);
  int presses = 0;
  Button& button = ui::AddButton(*popup.object, "Close", "Close");
  button.onClick = [&presses] { ++presses; };
  popup.appearance->Show();
  app.RunFrames(kEntranceFrames + 1);
  EXPECT_TRUE(app.GetInput().Reaches(button.Object()));

  popup.appearance->Hide();
  app.RunFrames(2);
  EXPECT_FALSE(app.GetInput().Reaches(button.Object()));
  // Showing again must carry on upwards from this alpha, and the button must take presses before
  // the entrance is over.
  const float alphaWhenTurned = popup.Fade().alpha;
  popup.appearance->Show();
  app.RunFrames(2);
  EXPECT_GT(popup.Fade().alpha, alphaWhenTurned);
  EXPECT_TRUE(app.GetInput().Reaches(button.Object()));
  // Runs longer than a whole exit, so an exit still pending from the Hide would have switched the
  // popup off by now.
  app.RunFrames(kEntranceFrames);
  EXPECT_TRUE(popup.object->ActiveSelf());
  EXPECT_EQ(popup.Rect().scale, (Vec2{1.0f, 1.0f}));
}

TEST(Appearance, TheWayOutCanHandTheObjectOverAndAHiddenObjectIsDoneAtOnce) {
  Application app;
  const Popup popup = AddPopup(app, AppearanceMotion::kSlideDown, false);
  int handed = 0;
  // With nothing on screen there is no motion to wait for, so the callback runs inside Hide,
  // before any frame.
  popup.appearance->Hide([&handed] { ++handed; });
  EXPECT_EQ(handed, 1);  // it was never shown

  popup.appearance->Show();
  app.RunFrames(kEntranceFrames + 1);
  // The callback takes the place of switching the object off, and may destroy it. After that the
  // test looks it up by name and leaves popup alone.
  popup.appearance->Hide([&app, &popup, &handed] {
    ++handed;
    app.Destroy(*popup.object);
  });
  popup.appearance->Hide([&handed] { handed += 100; });  // a second Hide while leaving changes nothing
  app.RunFrames(kExitFrames + 1);
  // One from the hidden popup and one from the first exit; had the second Hide's callback run, 100
  // more would show.
  EXPECT_EQ(handed, 2);
  EXPECT_EQ(app.Find("Popup"), nullptr);
}

TEST(Appearance, OnlyThePartThatMovesGrowsWhileTheWholeFades) {
  Application app;
  const Popup popup = AddPopup(app, AppearanceMotion::kPop, false);
  GameObject& card = popup.object->AddChild("Card");
  card.Rect().Place(anchors::kCentre, {0.0f, -40.0f}, {300.0f, 200.0f});
  // Set before Show, so that the card takes the scaling while the popup itself keeps its size and
  // carries the fade.
  popup.appearance->moving = &card;
  popup.appearance->Show();
  app.RunFrames(3);
  EXPECT_LT(card.Rect().scale.x, 1.0f);
  EXPECT_EQ(popup.Rect().scale, (Vec2{1.0f, 1.0f}));
  EXPECT_LT(popup.Fade().alpha, 1.0f);
  app.RunFrames(kEntranceFrames);
  EXPECT_EQ(card.Rect().scale, (Vec2{1.0f, 1.0f}));
  // The card returns to its own place within the popup, not to the popup's.
  EXPECT_EQ(card.Rect().position, (Vec2{0.0f, -40.0f}));
}

}  // namespace
}  // namespace brisk::engine
