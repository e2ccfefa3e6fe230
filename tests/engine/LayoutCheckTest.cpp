// The layout check names the text that spills out of its rectangle, the text too small to read,
// text drawn over other text and the controls something else covers, but not what a modal overlay deliberately covers or
// what a list has scrolled out of view; it measures text at the player's text size.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/LayoutCheck.h"
#include "engine/UiBuilder.h"
#include "support/TableCase.h"

namespace brisk::engine {
namespace {

// A screen of one kind of trouble each: the check's findings, by object.
struct Screen {
  const char* label;
  std::function<void(GameObject& canvas)> build;
  // Full paths from the root, in the order the check reports them; empty means no findings.
  std::vector<std::string> expectedPaths;
};

// Keeps order and duplicates, so an object reported twice, or an extra finding, fails the
// comparison.
std::vector<std::string> Paths(const std::vector<LayoutProblem>& problems) {
  std::vector<std::string> paths;
  for (const LayoutProblem& problem : problems) paths.push_back(problem.path);
  return paths;
}

TEST(LayoutCheck, NamesSpilledAndTinyTextAndCoveredControlsOnly) {
  const Screen screens[] = {
      {"a clean screen",
       [](GameObject& canvas) {
         ui::AddLabel(canvas, "Title", "Hello", 40.0f).Rect().Place(anchors::kTop, {0, 100}, {600, 100});
         ui::AddButton(canvas, "Go", "Go").Rect().Place(anchors::kTop, {0, 300}, {400, 150});
       },
       {}},
      {"a text wider than its one-line rectangle",
       [](GameObject& canvas) {
         Label& label = ui::AddLabel(canvas, "Long", "A sentence far too long for its box", 40.0f);
         // Without wrapping the text can only spill sideways. The next case puts the same text in
         // the same box with wrapping left on, so it spills downwards instead.
         label.wrap = false;
         label.Rect().Place(anchors::kTop, {0, 100}, {300, 60});
       },
       {"Canvas/Long"}},
      {"a text that wraps past its rectangle's foot",
       [](GameObject& canvas) {
         ui::AddLabel(canvas, "Tall", "A sentence far too long for its box", 40.0f)
             .Rect()
             .Place(anchors::kTop, {0, 100}, {300, 60});
       },
       {"Canvas/Tall"}},
      {"a text too small once its card is scaled down",
       [](GameObject& canvas) {
         GameObject& card = canvas.AddChild("Card");
         card.Rect().Place(anchors::kTop, {0, 100}, {800, 400});
         // The caption's own size of 40 is above the 27.5 limit, but at half scale it is drawn at
         // 20. The check therefore has to count the scale of the parents.
         card.Rect().SetScale(0.5f);
         ui::AddLabel(card, "Caption", "HRS", 40.0f);
       },
       {"Canvas/Card/Caption"}},
      {"two texts drawn over each other",
       [](GameObject& canvas) {
         ui::AddLabel(canvas, "Caption", "Ends", 40.0f).Rect().Place(anchors::kTopLeft, {100, 100}, {200, 60});
         // The date spans x 150 to 450 and the caption 100 to 300, so they share 150 to 300. Only
         // the later one, drawn on top, is reported.
         ui::AddLabel(canvas, "Date", "2027.01.02", 40.0f).Rect().Place(anchors::kTopLeft, {150, 100}, {300, 60});
       },
       {"Canvas/Date"}},
      {"a text under an opaque banner's card, and the banner's own text",
       [](GameObject& canvas) {
         ui::AddLabel(canvas, "Total", "10 coins", 40.0f).Rect().Place(anchors::kTopLeft, {100, 100}, {300, 60});
         Panel& banner = ui::AddPanel(canvas, "Banner", colours::kWhite);
         // The banner spans 50 to 950 across and 50 to 250 down, hiding the total completely.
         // Hidden text does not clash with the banner's title, so neither is reported.
         banner.Rect().Place(anchors::kTopLeft, {50, 50}, {900, 200});
         ui::AddLabel(banner.Object(), "Title", "A new prize", 40.0f);
       },
       {}},
      {"a button under a bar drawn after it",
       [](GameObject& canvas) {
         ui::AddButton(canvas, "Enter", "Enter").Rect().Place(anchors::kBottom, {0, -50}, {400, 150});
         // The bar is 230 high and the button reaches only 200 above the canvas foot, so the
         // button is wholly covered. Being added later is what puts the bar on top.
         ui::AddPanel(canvas, "BottomBar", colours::kGrey).Rect().Place(anchors::kBottom, {0, 0}, {1125, 230});
       },
       {"Canvas/Enter"}},
      {"a button under a modal overlay's full-screen scrim",
       [](GameObject& canvas) {
         ui::AddButton(canvas, "Enter", "Enter").Rect().Place(anchors::kTop, {0, 300}, {400, 150});
         Panel& scrim = ui::AddPanel(canvas, "Scrim", colours::kBlack);
         // The card lies over the button as well, and the button still is not reported, because
         // the scrim beneath the card marks the covering as deliberate.
         ui::AddPanel(scrim.Object(), "Card", colours::kWhite).Rect().Place(anchors::kTop, {0, 200}, {800, 600});
       },
       {}},
      {"a button scrolled out of its list's view",
       [](GameObject& canvas) {
         VerticalList& list = ui::AddVerticalList(canvas, "List", 0.0f);
         list.Rect().Place(anchors::kTop, {0, 100}, {1125, 400});
         // Four rows of 200 need 800 in a list 400 high, so the last two fall below its view,
         // where the footer is drawn. They count as scrolled away, not as covered.
         for (int i = 0; i < 4; ++i) ui::AddButton(list.Object(), "Row" + std::to_string(i), "row").Rect().size = {900, 200};
         ui::AddPanel(canvas, "Footer", colours::kGrey).Rect().Place(anchors::kTop, {0, 500}, {1125, 300});
       },
       {}},
  };
  for (const Screen& screen : screens) {
    const test::TableCase row(screen.label);
    // A fresh application for each row keeps one screen's objects out of the next one's findings.
    Application app;
    screen.build(app.CreateObject("Canvas"));
    // One frame has to run before the check so that the layout, such as the list's rows, is in
    // place.
    app.RunFrame();
    EXPECT_EQ(Paths(CheckLayout(app, {.minFontSize = 27.5f})), screen.expectedPaths);
  }
}

TEST(LayoutCheck, ChecksTheTextAtThePlayersTextScale) {
  Application app;
  GameObject& canvas = app.CreateObject("Canvas");
  Label& label = ui::AddLabel(canvas, "Name", "Wanda", 40.0f);
  label.wrap = false;
  label.Rect().Place(anchors::kTop, {0, 100}, {160, 60});
  app.RunFrame();
  EXPECT_TRUE(CheckLayout(app).empty()) << "fits as built, so it stays as built at any scale";
  // Enlarging the player's text must not produce a finding for a label that fitted its box as
  // built.
  app.SetTextScale(1.5f);
  EXPECT_TRUE(CheckLayout(app).empty());
  // Now the name is too wide even as built. The check picks up the new size without another frame
  // being run.
  label.Rect().size = {100, 60};
  const std::vector<LayoutProblem> problems = CheckLayout(app);
  // Must be an ASSERT: with no finding, reading `problems[0]` below would be out of range.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].what.find("\"Wanda\" needs"), std::string::npos) << problems[0].what;
}

}  // namespace
}  // namespace brisk::engine
