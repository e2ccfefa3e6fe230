// The exchange screen's switch between its ticket and coin views, and where the coin view's ways
// to earn lead.

#include "app/core/ScreenNames.h"
#include "app/wallet/TicketConversionSlider.h"
#include "support/TableCase.h"
#include "support/app/AppHarness.h"

namespace brisk::app::wallet {
namespace {

class TicketConversionSliderTest : public test::AppTest {
 protected:
  void SetUp() override {
    LogIn("7", "Wanda", "walker@example.com", "session-token");
    SetTotals("1", "10");
    Open(screens::TicketExchange);
  }
  TicketConversionSlider& Slider() { return Control<TicketConversionSlider>("Slider"); }
  float Value() { return Slider().SB->Value(); }
  engine::Vec2 Position() { return Slider().RT->Rect().position; }
};

TEST_F(TicketConversionSliderTest, OpensOnTheTicketViewAndSlidesToTheCoinViewInSpeedSeconds) {
  EXPECT_EQ(Value(), 0.0f);
  EXPECT_EQ(Position().x, 0.0f);
  EXPECT_EQ(Position().y, -100.0f);
  Press("CoinViewButton");
  RunSeconds(0.5f);
  EXPECT_NEAR(Value(), 0.5f, 0.03f);
  EXPECT_NEAR(Position().x, -562.5f, 30.0f);
  EXPECT_EQ(Position().y, -100.0f);
  RunSeconds(0.6f);
  EXPECT_EQ(Value(), 1.0f);
  EXPECT_EQ(Position().x, -1125.0f);
  EXPECT_EQ(Slider().CurrentVal, 1.0f);
  EXPECT_EQ(Slider().CurrentVal1, -1125.0f);

  Press("TicketViewButton");
  RunSeconds(1.1f);
  EXPECT_EQ(Value(), 0.0f);
  EXPECT_EQ(Position().x, 0.0f);
  EXPECT_EQ(Slider().CurrentVal1, 0.0f);
}

TEST_F(TicketConversionSliderTest, ASpeedOfZeroOrLessMovesNothing) {
  for (const float speed : {0.0f, -1.0f}) {
    const test::TableCase row(speed);
    Slider().Speed = speed;
    Press("CoinViewButton");
    RunSeconds(0.5f);
    EXPECT_EQ(Value(), 0.0f);
    EXPECT_EQ(Position().x, 0.0f);
    EXPECT_EQ(Slider().CurrentVal, 0.0f);
    EXPECT_EQ(Slider().CurrentVal1, 0.0f);
  }
}

TEST_F(TicketConversionSliderTest, ASwitchStartedDuringAnotherStartsFromTheLastFinishedOneAndEndingLastDecides) {
  Press("CoinViewButton");
  RunSeconds(0.5f);
  // The first switch is half-way; the second runs from the values recorded at the start (the
  // ticket view) to the ticket view, alongside the first, and ends after it.
  Press("TicketViewButton");
  RunSeconds(1.1f);
  EXPECT_EQ(Value(), 0.0f);
  EXPECT_EQ(Position().x, 0.0f);
  EXPECT_EQ(Slider().CurrentVal, 0.0f);
  EXPECT_EQ(Slider().CurrentVal1, 0.0f);

  // The other way round: a switch to where the view already is, overtaken by one to the coins.
  Press("TicketViewButton");
  RunSeconds(0.5f);
  Press("CoinViewButton");
  RunSeconds(0.6f);
  EXPECT_LT(Value(), 1.0f) << "the coin switch started from the ticket view and is under way";
  RunSeconds(0.5f);
  EXPECT_EQ(Value(), 1.0f);
  EXPECT_EQ(Position().x, -1125.0f);
  EXPECT_EQ(Slider().CurrentVal1, -1125.0f);
}

TEST_F(TicketConversionSliderTest, MovesOnRealTimeWhileTheTimeScaleIsZero) {
  App().GetTime().SetTimeScale(0.0f);
  Press("CoinViewButton");
  RunFrames(66);
  EXPECT_EQ(Value(), 1.0f);
  EXPECT_EQ(Position().x, -1125.0f);
  App().GetTime().SetTimeScale(1.0f);
}

TEST_F(TicketConversionSliderTest, TheCoinViewsWaysToEarnLeadToTheirScreens) {
  struct Case {
    const char* button;
    std::string_view screen;
  } const cases[] = {
      {"WalkButton", screens::StepCounter},
      {"CoinDropButton", screens::CoinDrop},
  };
  for (const Case& c : cases) {
    const test::TableCase row(c.button);
    Open(screens::TicketExchange);
    Press("CoinViewButton");
    RunSeconds(1.1f);
    Press(c.button);
    EXPECT_TRUE(WaitForScreen(c.screen));
  }
}

}  // namespace
}  // namespace brisk::app::wallet
