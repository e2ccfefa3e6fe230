// The competition card: its countdown display against a fake local clock, the moment it ends, and
// the end written to the local database once.

#include <gtest/gtest.h>

#include "MenuProbes.h"
#include "app/competitions/ActvieCompUIScript.h"
#include "app/competitions/CompCardTemplate.h"
#include "app/competitions/CompUIScript.h"
#include "app/competitions/Countdown.h"
#include "app/competitions/EndDate.h"
#include "app/core/ScreenNames.h"
#include "server/admin/DemoCatalogue.h"
#include "support/TableCase.h"
#include "support/app/AppHarness.h"

namespace brisk::test {
namespace {

using app::competitions::CompUIScript;
using app::competitions::FromLocalMoment;
using app::competitions::LocalMoment;
using app::competitions::MomentFromCivil;
using app::competitions::ParseEndDate;
using namespace std::chrono_literals;

// A LocalMoment counts microseconds, so whole seconds in the tables below are multiplied by this,
// and a fraction such as kSecond / 2 can still be written.
constexpr LocalMoment kSecond = app::competitions::kMicrosPerSecond;

// A card on its own in a headless app, with the phone's clock at `now`.
class CardTest : public AppTest {
 protected:
  // A counting open card ending at `endDate`, after its set-up and first frame.
  CompUIScript& MakeCard(const std::string& endDate) {
    // Nothing here removes the card of an earlier call, so in a table test the earlier cards stay
    // in the app beside the new one.
    auto& card = *App().Instantiate(app::competitions::MakeOpenCompCardTemplate(Context()))
                      .GetComponent<CompUIScript>();
    // The fields are filled between Instantiate and the first frame, because the card's set-up
    // runs in that frame and has to find its end date there.
    card.ID = "1";
    card.CompName = "Bike";
    card.CompEndDate = endDate;
    card.TicketAmount = "2";
    RunFrame();
    return card;
  }

  // Sets an absolute moment, so the clock can go back as well as forward between table rows.
  void SetNow(LocalMoment now) { Clock().Set(FromLocalMoment(now)); }
};

// The same moment as the text "2031-06-15-12-00-00" that the tests hand to MakeCard; change both
// together, or the spans to the end no longer fit.
const LocalMoment kEnd = MomentFromCivil(2031, 6, 15, 12, 0, 0);

// Each row puts the clock a known span before the end and reads the texts after one frame. A span
// of a day or more shows the day group, a shorter one the hours group, and the two are not shown
// together.
TEST_F(CardTest, CountdownShowsDaysOrHoursMinutesAndSeconds) {
  struct Case {
    LocalMoment before;
    bool daysShown;
    std::string days, hour, min, sec;
  };
  // The first span is 97200 s, which is 1 day and 3 hours. The second is 86347 s, under a day, so
  // the hidden day text has no number in front of " Day Left". The third adds half a second and
  // still reads 07, so fractions are dropped. Days carry no leading zero, while the other parts
  // have two digits.
  const Case cases[] = {
      {(86400 + 3 * 3600) * kSecond, true, "1 Day Left", "03", "00", "00"},
      {(23 * 3600 + 59 * 60 + 7) * kSecond, false, " Day Left", "23", "59", "07"},
      {(23 * 3600 + 59 * 60 + 7) * kSecond + kSecond / 2, false, " Day Left", "23", "59", "07"},
      {9 * 86400 * kSecond, true, "9 Day Left", "00", "00", "00"},
      {10 * 86400 * kSecond, true, "10 Day Left", "00", "00", "00"},
      {(20 * 86400 + 5) * kSecond, true, "20 Day Left", "00", "00", "05"},
      {100 * 86400 * kSecond, true, "100 Day Left", "00", "00", "00"},
  };
  for (const Case& c : cases) {
    const TableCase row("seconds before the end", c.before / kSecond);
    // The clock has to be set before MakeCard, which already runs the frame that works out the
    // texts.
    SetNow(kEnd - c.before);
    CompUIScript& card = MakeCard("2031-06-15-12-00-00");
    EXPECT_FALSE(card.iscompfinished);
    EXPECT_EQ(card.DateGB->ActiveSelf(), c.daysShown);
    EXPECT_EQ(card.HoursGB->ActiveSelf(), !c.daysShown);
    EXPECT_EQ(card.DaysTxt->Text(), c.days);
    EXPECT_EQ(card.HourTxt->Text(), c.hour);
    EXPECT_EQ(card.MinTxt->Text(), c.min);
    EXPECT_EQ(card.SecTxt->Text(), c.sec);
  }
}

// With 90 s left the card reads 01:30. One second later it reads 01:29, and after 31 s more, 32 s
// in all, 58 s are left, so the minute falls to 00.
TEST_F(CardTest, TheCountdownFollowsTheClockAndSetsOnlyChangedTexts) {
  SetNow(kEnd - 90 * kSecond);
  CompUIScript& card = MakeCard("2031-06-15-12-00-00");
  EXPECT_EQ(card.MinTxt->Text(), "01");
  EXPECT_EQ(card.SecTxt->Text(), "30");
  // Comparing the text could not tell a repeated set of "01" from none, so the version is compared
  // instead.
  const auto minuteVersion = card.MinTxt->Version();
  Clock().Advance(1s);
  RunFrame();
  EXPECT_EQ(card.SecTxt->Text(), "29");
  EXPECT_EQ(card.MinTxt->Version(), minuteVersion) << "an unchanged minute is not set again";
  Clock().Advance(31s);
  RunFrame();
  EXPECT_EQ(card.MinTxt->Text(), "00");
  EXPECT_EQ(card.SecTxt->Text(), "58");
}

// The end has to lie strictly in the past before the card finishes, and finishing takes two
// frames: one that sees the end has passed, and one that shows it.
TEST_F(CardTest, AnEndEqualToNowDoesNotEndTheCardTheFirstLaterFrameDoes) {
  SetNow(kEnd);
  CompUIScript& card = MakeCard("2031-06-15-12-00-00");
  // Frames do not move the fake local clock, so however many run, now stays equal to the end.
  RunFrames(3);
  EXPECT_FALSE(card.iscompfinished);
  EXPECT_EQ(card.CheckDate(2031, 6, 15, 12, 0, 0), 0);

  // One microsecond, the smallest step of a LocalMoment, is enough to pass the end.
  Clock().Advance(1us);
  // This frame sets iscompfinished but still writes the counting text; "Ended" replaces it in the
  // next frame.
  RunFrame();
  EXPECT_TRUE(card.iscompfinished);
  EXPECT_EQ(card.DaysTxt->Text(), " Day Left") << "the last counting frame still shows the count";
  RunFrame();
  EXPECT_EQ(card.DaysTxt->Text(), "Ended");
  // "Ended" is written into the day text, so the day group has to show although less than a day
  // was left.
  EXPECT_TRUE(card.DateGB->ActiveSelf());
  EXPECT_FALSE(card.HoursGB->ActiveSelf());
  EXPECT_FALSE(card.EnterButton->interactable);
  EXPECT_FALSE(card.ViewWinner->ActiveSelf());
  EXPECT_EQ(card.doonce, 1);
}

// The dates fail on different parts: month 13, 30 February, a missing sixth part, a letter in the
// day, hour 24 and a leading dash. None of them may end the card or lock its entry button.
TEST_F(CardTest, AMalformedEndDateNeverCountsNorEnds) {
  for (const std::string date : {"2031-13-01-00-00-00", "2031-02-30-00-00-00", "2031-06-15-12-00", "2031-06-x5-12-00-00",
                                 "", "2031-06-15-24-00-00", "-2031-06-15-12-00-00"}) {
    const TableCase row(date);
    // The clock stands in July 2032, so a lenient reading, such as month 13 taken as January 2032,
    // would lie in the past and end the card.
    SetNow(kEnd + 400 * 86400 * kSecond);
    CompUIScript& card = MakeCard(date);
    RunFrames(3);
    EXPECT_FALSE(card.iscompfinished);
    EXPECT_EQ(card.DaysTxt->Text(), "") << "the template's text stays";
    EXPECT_TRUE(card.EnterButton->interactable);
  }
}

// Parts may have one digit, and text after a sixth part and its dash is ignored. The day is
// checked against the calendar: 29 February exists in 2032 but not in 2031.
TEST(EndDate, ParsesSixPartsAndIgnoresTheRest) {
  EXPECT_EQ(ParseEndDate("2031-06-15-12-00-00"), MomentFromCivil(2031, 6, 15, 12, 0, 0));
  EXPECT_EQ(ParseEndDate("2031-6-5-1-2-3-extra-parts"), MomentFromCivil(2031, 6, 5, 1, 2, 3));
  EXPECT_EQ(ParseEndDate("2032-02-29-23-59-59"), MomentFromCivil(2032, 2, 29, 23, 59, 59));
  EXPECT_FALSE(ParseEndDate("2031-02-29-00-00-00"));
  // The space belongs to the sixth part, "00 ", which is then no number, so it is not ignored as a
  // further part would be.
  EXPECT_FALSE(ParseEndDate("2031-06-15-12-00-00 "));
}

// The first moment is 61 s later than the second, yet the result is 1 minute and 1 second with no
// minus sign. FormatDays pads 5 to "05", while DaysLeftText adds no zeros.
TEST(Countdown, SpanIsTakenWithoutSign) {
  const auto after = app::competitions::CountdownBetween(kEnd + 61 * kSecond, kEnd);
  EXPECT_EQ(after, (app::competitions::Countdown{0, 0, 1, 1}));
  EXPECT_EQ(app::competitions::DaysLeftText(123), "123 Day Left");
  EXPECT_EQ(app::competitions::FormatDays(5), "05");
}

// An open card whose end passes while the menu is shown writes the end to both tables once.
TEST(OpenCardEnd, WritesCompEndedOnceAndTheNextVisitShowsNoCard) {
  AppHarness menu;
  ScriptedGameServer& server = menu.StartScriptedServer();
  menu.LogIn("7", "Ann", "ann@example.com", "token-7");
  // Both ends are reckoned from the phone's own clock, 2 s and one day ahead, so the later step of
  // 3 s passes the first and leaves the second open.
  server.SetCatalogue(CatalogueRecord("5", "Soon", LocalEndDate(menu.Clock().Now(), 2s), "soon.png") + ";" +
                      CatalogueRecord("6", "Later", LocalEndDate(menu.Clock().Now(), 86400s), "later.png") + ";");
  server.SetPicture("soon.png", server::DemoPicturePng(1));
  server.SetPicture("later.png", server::DemoPicturePng(2));
  menu.App().LoadScreen(app::screens::MainMenu);
  ASSERT_TRUE(menu.RunUntil([&menu] { return OpenListReady(menu.App()); })) << menu.LogText();
  // The download status can lift the loading screen while the second card waits for its picture;
  // the entered list, read after the open one, reports its missing table too.
  ASSERT_TRUE(menu.RunUntil([&menu] {
    return OpenCards(menu.App()).size() == 2u && MenuManager(menu.App())->ACUIS->IsListBuilt();
  })) << menu.LogText();

  // Taken once both lists are built, so that the lines logged while loading can be subtracted from
  // the counts below.
  const int missingTableReports = menu.CountLogLines("Table does not exists!");
  menu.Clock().Advance(3s);
  // One frame notices the end and another shows it, so a single frame would not be enough here.
  menu.RunFrames(20);
  EXPECT_EQ(OpenCards(menu.App())[0]->DaysTxt->Text(), "Ended");
  EXPECT_FALSE(OpenCards(menu.App())[1]->iscompfinished);
  EXPECT_EQ(CachedRows(menu.DataDirectory())[0].ended, "true");
  EXPECT_EQ(CachedRows(menu.DataDirectory())[1].ended, "false");
  // The second update, on the entered table that does not exist yet, fails softly; each of the
  // menu's two database listeners logs that once, and later frames write nothing more.
  const int reports = menu.CountLogLines("Table does not exists!") - missingTableReports;
  EXPECT_EQ(reports, 2) << menu.LogText();
  // A write repeated in later frames would fail on the missing table again and raise the count.
  menu.RunFrames(60);
  EXPECT_EQ(menu.CountLogLines("Table does not exists!") - missingTableReports, reports);

  server.SetNewContent(false);
  menu.App().LoadScreen(app::screens::MainMenu);
  ASSERT_TRUE(menu.RunUntil([&menu] { return OpenListReady(menu.App()); })) << menu.LogText();
  // The scripted catalogue still holds both competitions, yet the ended one gets no card on this
  // visit.
  ASSERT_EQ(OpenCards(menu.App()).size(), 1u);
  EXPECT_EQ(OpenCards(menu.App())[0]->CompName, "Later");
}

}  // namespace
}  // namespace brisk::test
