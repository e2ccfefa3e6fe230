// The text-size setting: the settings screen's choice is stored and reaches the engine at once,
// the chosen size is the lit one, and a stored size comes back at start-up; anything stored that
// is not offered reads as the default. A screen outside the tour's path stays readable at each.

#include <gtest/gtest.h>

#include "app/core/ScreenNames.h"
#include "app/core/SettingsKeys.h"
#include "app/core/TextSize.h"
#include "app/core/Theme.h"
#include "engine/Button.h"
#include "engine/LayoutCheck.h"
#include "support/TableCase.h"
#include "support/app/AppHarness.h"

namespace brisk::app::menus {
namespace {

class TextSizeTest : public test::AppTest {
 protected:
  bool Lit(std::string_view button) { return Control<engine::Button>(button).normalColour == theme::kPrimary; }
};

TEST_F(TextSizeTest, TheChosenSizeIsStoredAppliedAndLit) {
  Open(screens::SettingsScene);
  EXPECT_TRUE(Lit("TextSize100Button"));
  EXPECT_FALSE(Lit("TextSize150Button"));
  EXPECT_EQ(App().TextScale(), 1.0f);

  Press("TextSize150Button");
  EXPECT_EQ(Settings().GetInt(keys::TextSize), 150);
  EXPECT_EQ(App().TextScale(), 1.5f);
  EXPECT_TRUE(Lit("TextSize150Button"));
  EXPECT_FALSE(Lit("TextSize100Button"));

  Open(screens::MainMenu);
  Open(screens::SettingsScene);
  EXPECT_TRUE(Lit("TextSize150Button")) << "the screen built again shows the stored choice";
  Press("TextSize125Button");
  EXPECT_EQ(App().TextScale(), 1.25f);
}

TEST_F(TextSizeTest, StartUpAppliesTheStoredSizeAndTheDefaultForAnythingElse) {
  struct Case {
    const char* label;
    int stored;  // 0: nothing stored
    float scale;
  } const cases[] = {
      {"nothing stored", 0, 1.0f},
      {"125 stored", 125, 1.25f},
      {"150 stored", 150, 1.5f},
      {"a size not offered", 175, 1.0f},
  };
  for (const Case& c : cases) {
    const test::TableCase row(c.label);
    if (c.stored == 0) {
      Settings().DeleteKey(keys::TextSize);
    } else {
      Settings().SetInt(keys::TextSize, c.stored);
    }
    ApplyStoredTextSize(Context());
    EXPECT_EQ(App().TextScale(), c.scale);
  }
  Settings().SetText(keys::TextSize, "150");
  EXPECT_EQ(StoredTextSize(Settings()), 100) << "a text value is not the integer setting";
}

TEST_F(TextSizeTest, ALongAddressStaysInsideTheLoginConfirmationAtEverySize) {
  Settings().SetText(keys::Email, "wanda.walker.from.the.long.road@mail.example.com");
  Open(screens::LoginConfirm);
  for (const float scale : TextScales()) {
    App().SetTextScale(scale);
    for (const engine::LayoutProblem& problem : engine::CheckLayout(App(), {theme::kSmallestTextSize})) {
      ADD_FAILURE() << "at " << scale << ": " << problem.path << ": " << problem.what;
    }
  }
}

}  // namespace
}  // namespace brisk::app::menus
