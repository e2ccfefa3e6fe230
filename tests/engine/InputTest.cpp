// Pointer input: the topmost interactable control under the pointer, fade groups, list scrolling.

#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/UiBuilder.h"
#include "support/TableCase.h"

namespace brisk::engine {
namespace {

// Places two buttons on the same spot and counts clicks on each, to show which control a press
// ends up with. A press is queued on the application's input and handled by the next frame, so the
// tests run a frame before reading the counters. The list tests build their own rows and feed
// drags and wheel turns through the same queue.
struct InputFixture : ::testing::Test {
  Application app;
  GameObject& root = app.CreateObject("Canvas");
  int lowerClicks = 0;
  int upperClicks = 0;
  // Members are built in declaration order, and making a button uses the canvas and a counter, so
  // both must stand above the buttons.
  Button& lower = MakeButton("Lower", lowerClicks);
  Button& upper = MakeButton("Upper", upperClicks);  // made later: drawn on top, same place

  Button& MakeButton(const char* name, int& counter) {
    Button& button = ui::AddButton(root, name, name);
    button.Rect().Place(anchors::kTopLeft, {100, 100}, {400, 200});
    button.onClick = [&counter] { ++counter; };
    return button;
  }

  // A successful press means that the pointer was aimed at this button, not that the button took
  // the click: the fade group cases below press the upper one and may reach the lower.
  void Click(const Button& button) {
    ASSERT_TRUE(app.GetInput().Press(button.Object()));
    app.RunFrame();
  }
};

TEST_F(InputFixture, AClickReachesOnlyTheTopmostControl) {
  Click(upper);
  EXPECT_EQ(upperClicks, 1);
  EXPECT_EQ(lowerClicks, 0);
  EXPECT_TRUE(app.GetInput().Reaches(upper.Object()));
  EXPECT_FALSE(app.GetInput().Reaches(lower.Object()));  // covered
  upper.Object().SetActive(false);
  EXPECT_FALSE(app.GetInput().Press(upper.Object()));
  Click(lower);
  EXPECT_EQ(lowerClicks, 1);
}

TEST_F(InputFixture, ANonInteractableControlSwallowsTheClick) {
  upper.interactable = false;
  Click(upper);
  EXPECT_EQ(upperClicks + lowerClicks, 0);
}

TEST_F(InputFixture, FadeGroupsPassInputThroughOrMakeControlsNonInteractable) {
  struct Case {
    const char* what;
    bool blocksRaycasts;
    bool interactable;
    int upper;
    int lower;
  };
  const Case cases[] = {
      {"blocking, interactable", true, true, 1, 0},
      {"lets input through", false, true, 0, 1},
      {"blocking, not interactable", true, false, 0, 0},
  };
  for (const Case& c : cases) {
    const test::TableCase row(c.what);
    auto* fade = upper.GetComponent<FadeGroup>();
    // The first row adds the fade group and later rows reuse it, so each row sets both flags
    // afresh.
    if (fade == nullptr) fade = &upper.Object().AddComponent<FadeGroup>();
    fade->blocksRaycasts = c.blocksRaycasts;
    fade->interactable = c.interactable;
    upperClicks = lowerClicks = 0;
    Click(upper);
    EXPECT_EQ(upperClicks, c.upper);
    EXPECT_EQ(lowerClicks, c.lower);
  }
}

TEST_F(InputFixture, ALetThroughOverlayAboveEverythingTakesNoInput) {
  Panel& overlay = ui::AddPanel(app.CreateObject("FadePanel"), "Panel", colours::kBlack);
  // Alpha stays 0 for both clicks. The flag alone decides whether the invisible panel takes input.
  overlay.Object().Parent()->AddComponent<FadeGroup>(0.0f).blocksRaycasts = false;
  Click(upper);
  EXPECT_EQ(upperClicks, 1);
  overlay.Object().Parent()->GetComponent<FadeGroup>()->blocksRaycasts = true;
  Click(upper);
  EXPECT_EQ(upperClicks, 1);  // the overlay's panel takes it now
}

TEST_F(InputFixture, DraggingAListScrollsItAndCancelsThePress) {
  VerticalList& list = ui::AddVerticalList(root, "List", 10.0f);
  list.Rect().Place(anchors::kTopLeft, {0, 400}, {1125, 1000});
  int clicks = 0;
  for (int i = 0; i < 10; ++i) {
    Button& row = ui::AddButton(list.Object(), "Row", "row");
    row.Rect().size = {1000, 290};
    row.onClick = [&clicks] { ++clicks; };
  }
  app.RunFrame();
  EXPECT_FLOAT_EQ(list.ContentHeight(), 10 * 290 + 9 * 10);
  // Row 2 spans 600 to 890 in a list 1000 high, so its centre at 745 is visible and can start a
  // drag.
  const Vec2 start = list.Object().Child(2)->WorldRect().Centre();
  app.GetInput().PushDrag(start, start - Vec2{0, 500});
  app.RunFrame();
  EXPECT_EQ(clicks, 0);
  EXPECT_NEAR(list.ScrollOffset(), 500.0f, 1.0f);

  app.GetInput().PushWheel(start, 100.0f);  // far past the end: held at the last row
  app.RunFrame();
  // Ten rows and nine gaps make 2990, so in a view of 1000 the last row's bottom meets the list's
  // at an offset of 1990.
  EXPECT_FLOAT_EQ(list.ScrollOffset(), list.MaxScroll());
  const RectF last = list.Object().Child(9)->WorldRect();
  EXPECT_NEAR(last.Bottom(), list.Object().WorldRect().Bottom(), 0.5f);
  // The drag cancelled its own press and nothing more: a plain press on a visible row still
  // clicks.
  app.GetInput().Press(*list.Object().Child(9));
  app.RunFrame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(InputFixture, ARowScrolledOutOfTheListIsNotPressed) {
  VerticalList& list = ui::AddVerticalList(root, "List", 0.0f);
  // The view is as high as one row, so row 1 starts exactly where the visible part ends.
  list.Rect().Place(anchors::kTopLeft, {0, 1500}, {1125, 300});
  int clicks = 0;
  for (int i = 0; i < 3; ++i) {
    Button& row = ui::AddButton(list.Object(), "Row", "row");
    row.Rect().size = {1000, 300};
    row.onClick = [&clicks] { ++clicks; };
  }
  app.RunFrame();
  app.GetInput().Press(*list.Object().Child(1));  // below the list's visible part: clipped
  app.RunFrame();
  EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace brisk::engine
