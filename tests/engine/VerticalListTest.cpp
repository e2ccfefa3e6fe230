// A scrolling list's rows out of view: neither laid out below, drawn nor hit, until scrolled in.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "RecordingRenderer.h"
#include "engine/Application.h"
#include "engine/UiBuilder.h"

namespace brisk::engine {
namespace {

bool Drew(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Ten rows of 200 units in a list 500 high: rows 0 to 2 show at first.
struct ListFixture : ::testing::Test {
  std::vector<std::string> texts;
  Application app{{}, std::make_unique<testing::RecordingRenderer>(texts)};
  VerticalList& list = ui::AddVerticalList(app.CreateObject("Canvas"), "List", 0.0f);
  std::vector<int> clicks = std::vector<int>(10, 0);
  VerticalList* nested = nullptr;  // a list inside the last row

  void SetUp() override {
    list.Rect().Place(anchors::kTopLeft, {0, 300}, {1125, 500});
    for (int i = 0; i < 10; ++i) {
      Button& row = ui::AddButton(list.Object(), "Row" + std::to_string(i), "row " + std::to_string(i));
      row.Rect().size = {1000, 200};
      row.onClick = [this, i] { ++clicks[static_cast<std::size_t>(i)]; };
    }
    nested = &ui::AddVerticalList(*list.Object().Child(9), "Inner", 10.0f);
    ui::AddPanel(nested->Object(), "Piece", colours::kWhite).Rect().size = {100, 50};
    app.RunFrame();
  }
};

TEST_F(ListFixture, OnlyRowsMeetingTheListAreDrawnAndLaidOut) {
  EXPECT_TRUE(Drew(texts, "row 0"));
  EXPECT_TRUE(Drew(texts, "row 2"));
  EXPECT_FALSE(Drew(texts, "row 3"));  // its top edge lies 100 units below the list's bottom
  EXPECT_FALSE(Drew(texts, "row 9"));
  EXPECT_EQ(nested->ContentHeight(), 0.0f);  // never laid out while out of view
  EXPECT_FLOAT_EQ(list.ContentHeight(), 2000.0f);  // the list itself still measures every row
}

TEST_F(ListFixture, ARowScrolledIntoViewIsDrawnLaidOutAndPressed) {
  list.ScrollTo(list.MaxScroll());
  app.RunFrame();
  EXPECT_TRUE(Drew(texts, "row 9"));
  EXPECT_FALSE(Drew(texts, "row 0"));
  EXPECT_FLOAT_EQ(nested->ContentHeight(), 50.0f);

  GameObject& row9 = *list.Object().Child(9);
  ASSERT_TRUE(app.GetInput().Press(row9));
  app.RunFrame();
  EXPECT_EQ(clicks[9], 1);
  EXPECT_FALSE(app.GetInput().Reaches(*list.Object().Child(0)));
}

}  // namespace
}  // namespace brisk::engine
