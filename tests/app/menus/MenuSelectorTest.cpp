// The main menu's tabs: the moves of indicator and panel, the one-time notices and a tab pressed
// during a move, on a MenuSelector wired as the menu wires it (frames of 1/60 s).

#include "app/menus/MenuSelector.h"

#include <gtest/gtest.h>

#include "app/core/SettingsKeys.h"
#include "app/menus/MenuTabs.h"
#include "engine/Scrollbar.h"
#include "engine/UiBuilder.h"
#include "support/TableCase.h"
#include "support/app/AppHarness.h"

namespace brisk::app::menus {
namespace {

class MenuSelectorTest : public test::AppTest {
 protected:
  MenuSelectorTest() {
    engine::GameObject& root = App().CreateObject("Canvas");
    MenuPages pages = AddMenuTabs(root, Context(), {.top = 270.0f, .bottom = 230.0f});
    AddTabNotices(root.AddChild("TabNotices"), *pages.selector);
    selector = pages.selector;
    RunFrame();  // set-up
  }

  float Indicator() const { return selector->SB->Value(); }
  float Panel() const { return selector->RT->position.x; }
  bool Shown(engine::GameObject* notice) const { return notice->ActiveInHierarchy(); }
  // Runs the frames one move of `Speed` seconds takes, and one more for the routine to end.
  void RunMove() { RunFrames(static_cast<int>(selector->Speed * 60.0f) + 2); }

  MenuSelector* selector = nullptr;
};

// The tab buttons' operations, as plain functions for the tables below.
using TabPress = void (*)(MenuSelector&);
void PressActive(MenuSelector& s) { s.GoToActive(); }
void PressOpen(MenuSelector& s) { s.GoToOpen(); }
void PressSoon(MenuSelector& s) { s.GoToSoon(); }

TEST_F(MenuSelectorTest, OpensOnTheOpenPageWithBothNoticesHidden) {
  EXPECT_FLOAT_EQ(Indicator(), 0.5f);
  EXPECT_FLOAT_EQ(selector->CurrentVal, 0.5f);
  EXPECT_EQ(Panel(), 0.0f);
  EXPECT_FALSE(Shown(selector->ActiveCompNotice));
  EXPECT_FALSE(Shown(selector->soonCompNotice));
  EXPECT_FLOAT_EQ(kPageWidth, 1150.0f);
}

TEST_F(MenuSelectorTest, EachMoveEndsExactlyOnItsTabAfterOneSecond) {
  struct Case {
    const char* tab;
    TabPress press;
    float indicator, position;
  };
  const Case cases[] = {
      {"Active", PressActive, 0.0f, 1150.0f},
      {"Soon", PressSoon, 1.0f, -1150.0f},
      {"Open", PressOpen, 0.5f, 0.0f},
      {"Soon from Open", PressSoon, 1.0f, -1150.0f},
  };
  for (const Case& c : cases) {
    const test::TableCase row(c.tab);
    c.press(*selector);
    RunFrames(30);  // half way: still moving
    EXPECT_NE(Panel(), c.position);
    RunFrames(31);
    EXPECT_EQ(Indicator(), c.indicator);
    EXPECT_EQ(Panel(), c.position);
    RunFrame();
    EXPECT_EQ(selector->CurrentVal, c.indicator);
    EXPECT_EQ(selector->CurrentVal1, c.position);
  }
}

TEST_F(MenuSelectorTest, MovesGoOnWhileTheTimeScaleIsZero) {
  App().GetTime().SetTimeScale(0.0f);
  selector->GoToSoon();
  RunMove();
  EXPECT_EQ(Panel(), -1150.0f);
  EXPECT_EQ(Indicator(), 1.0f);
}

TEST_F(MenuSelectorTest, FirstVisitShowsEachNoticeAfterATenthOfASecondAndTheSecondHidesIt) {
  struct Case {
    const char* tab;
    TabPress press;
    bool active;  // the Active tab's notice, else the Soon tab's
    std::string_view key;
  };
  const Case cases[] = {
      {"Active", PressActive, true, keys::ActiveCompInt},
      {"Soon", PressSoon, false, keys::SoonCompInt},
  };
  for (const Case& c : cases) {
    const test::TableCase row(c.tab);
    engine::GameObject* notice = c.active ? selector->ActiveCompNotice : selector->soonCompNotice;
    c.press(*selector);
    RunFrames(5);
    EXPECT_FALSE(Shown(notice)) << "before 0.1 s";
    RunFrames(2);
    EXPECT_TRUE(Shown(notice));
    EXPECT_EQ(Settings().GetInt(c.key), 1);
    RunMove();
    selector->GoToOpen();
    RunMove();
    c.press(*selector);
    RunFrames(7);
    EXPECT_FALSE(Shown(notice)) << "second visit";
    RunMove();
  }
}

TEST_F(MenuSelectorTest, SetSeenBeforeTheFirstVisitSuppressesTheNotice) {
  selector->SetSeenOpen();
  selector->SetSeenSoon();
  selector->GoToActive();
  RunFrames(10);
  EXPECT_FALSE(Shown(selector->ActiveCompNotice));
  RunMove();
  selector->GoToSoon();
  RunFrames(10);
  EXPECT_FALSE(Shown(selector->soonCompNotice));
}

TEST_F(MenuSelectorTest, TheOpenTabNeverShowsANotice) {
  selector->GoToOpen();
  RunMove();
  EXPECT_FALSE(Shown(selector->ActiveCompNotice));
  EXPECT_FALSE(Shown(selector->soonCompNotice));
  EXPECT_EQ(Settings().GetInt(keys::ActiveCompInt), 0);
  EXPECT_EQ(Settings().GetInt(keys::SoonCompInt), 0);
}

TEST_F(MenuSelectorTest, ATabPressedMidMoveJumpsBackToTheLastRestingPageAndSlidesOn) {
  selector->GoToActive();
  RunFrames(30);
  ASSERT_GT(Panel(), 0.0f);
  selector->GoToSoon();
  // The new moves start from the last resting page (Open), writing after the old ones.
  EXPECT_NEAR(Panel(), -1150.0f / 60.0f, 0.01f);
  EXPECT_NEAR(Indicator(), 0.5f + 0.5f / 60.0f, 1e-4f);
  RunFrames(31);
  // The old moves have ended and recorded what the newer ones wrote.
  EXPECT_NEAR(selector->CurrentVal1, -1150.0f * 31.0f / 60.0f, 1.0f);
  RunFrames(31);
  EXPECT_EQ(Panel(), -1150.0f);
  EXPECT_EQ(selector->CurrentVal1, -1150.0f);
  EXPECT_EQ(selector->CurrentVal, 1.0f);
}

TEST_F(MenuSelectorTest, TabButtonsReachTheSelectorThroughThePointer) {
  App().GetInput().Press(*App().Find("SoonTab"));
  RunMove();
  EXPECT_EQ(Panel(), -1150.0f);
  EXPECT_TRUE(Shown(selector->soonCompNotice));
  App().GetInput().Press(*App().Find("SoonCompNoticeButton"));
  RunFrames(2);
  EXPECT_FALSE(Shown(selector->soonCompNotice));
}

}  // namespace
}  // namespace brisk::app::menus
