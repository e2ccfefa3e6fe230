// The player's text size: a label's text grows as far as its rectangle has room and never below
// its built size, measured as the renderers break lines.

#include <gtest/gtest.h>

#include "engine/HeadlessRenderer.h"
#include "engine/Label.h"
#include "engine/TextBlock.h"
#include "support/TableCase.h"

namespace brisk::engine {
namespace {

TEST(TextScale, GrowsTextAsFarAsItsRectangleHasRoomAndNeverShrinksIt) {
  struct Case {
    const char* label;
    Vec2 box;
    bool wrap;
    float expectedFactor;  // of the built size of 40, at a text scale of 1.5; 0: between 1 and 1.5
  } const cases[] = {
      {"ample room: the full scale", {1000, 200}, false, 1.5f},
      {"one line that only fits as built", {279, 50}, false, 1.0f},
      {"too little room even as built: as built", {100, 50}, false, 1.0f},
      {"a line with a little room to spare: in between", {340, 60}, false, 0.0f},
      {"wrapping onto more lines in a tall box: the full scale", {300, 300}, true, 1.5f},
  };
  HeadlessRenderer renderer;
  for (const Case& c : cases) {
    const test::TableCase row(c.label);
    Label label("Grow with me", 40.0f);  // 279 units wide and 47 high on one line as built
    label.wrap = c.wrap;
    const float shown = label.ShownFontSize(renderer, c.box, 1.0f, 1.5f);
    if (c.expectedFactor > 0.0f) {
      EXPECT_NEAR(shown, 40.0f * c.expectedFactor, 0.5f);  // a rounding's worth of slack
    } else {
      EXPECT_GT(shown, 40.0f);
      EXPECT_LT(shown, 60.0f);
      const TextBlockSize block = MeasureTextBlock(renderer, label.Text(), shown, false, 0.0f);
      EXPECT_TRUE(FitsBox(block, c.box)) << block.size.x << " x " << block.size.y;
    }
    EXPECT_EQ(label.ShownFontSize(renderer, c.box, 1.0f, 1.0f), 40.0f) << "as built at 100%";
  }
}

TEST(TextBlock, BreaksAtSpacesAtLineBreaksAndInsideAWordWiderThanTheLine) {
  HeadlessRenderer renderer;
  const float line = renderer.MeasureText("Ag", 40.0f, false).y;
  const TextBlockSize two = MeasureTextBlock(renderer, "one two three four", 40.0f, false, 250.0f);
  EXPECT_EQ(two.lines, 2);
  EXPECT_FLOAT_EQ(two.size.y, 2 * line);
  EXPECT_LE(two.size.x, 250.0f);
  EXPECT_EQ(MeasureTextBlock(renderer, "one\ntwo", 40.0f, false, 0.0f).lines, 2);
  const TextBlockSize cut = MeasureTextBlock(renderer, "as walker.1798842058@example.com", 40.0f, false, 250.0f);
  EXPECT_EQ(cut.lines, 4) << "\"as\", then the address cut in three";
  EXPECT_LE(cut.size.x, 250.0f);
}

}  // namespace
}  // namespace brisk::engine
