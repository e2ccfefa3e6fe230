/*
 * Holds a tile's competition and turns its end date into label texts. ReadEndDate picks the clock
 * and parses the date once; after that a subclass passes a countdown to ShowCountdown, which
 * remembers what the labels show and touches only those that differ. The six-number operations
 * work apart from the parsed date: they check their arguments, then measure against the same frame
 * time.
 */
#include "app/competitions/CompetitionTile.h"

#include "app/core/SettingsKeys.h"
#include "app/core/SplitText.h"
#include "app/core/Widgets.h"
#include "engine/Application.h"

namespace brisk::app::competitions {

using widgets::SetShown;
using widgets::SetText;

void CompetitionTile::Fill(const CompetitionRecord& record) {
  ID = record.ID;
  CompName = record.CompName;
  CompEndDate = record.CompEndDate;
  TicketAmount = record.TicketAmount;
  CompDescription = record.CompDescription;
  CompRules = record.CompRules;
  UILocation = record.UILocation;
  NumEntries = record.NumEntries;
}

void CompetitionTile::WriteHandOver(platform::SettingsStore& settings,
                                    const std::optional<std::pair<std::string, std::string>>& questionAndAnswer) const {
  settings.SetText(keys::ID, ID);
  settings.SetText(keys::CompName, CompName);
  settings.SetText(keys::CompEndDate, CompEndDate);
  settings.SetText(keys::TicketAmount, TicketAmount);
  settings.SetText(keys::CompDescription, CompDescription);
  // Without a pair, both keys keep the values of an earlier hand-over.
  if (questionAndAnswer) {
    settings.SetText(keys::CompQuestion, questionAndAnswer->first);
    settings.SetText(keys::CompAnswer, questionAndAnswer->second);
  }
  settings.SetText(keys::CompRules, CompRules);
  settings.SetText(keys::UILocation, UILocation);
}

void CompetitionTile::ReadEndDate(const std::string& endDate, FrameClock* clock) {
  // The fallback is a member of the tile, so the pointer stays valid as long as the tile does.
  clock_ = clock != nullptr ? clock : &ownClock_;
  datetimestring = SplitAt(endDate, '-');
  endMoment_ = ParseEndDate(endDate);
}

// The engine time goes along so that the clock can tell one frame from the next. Before
// ReadEndDate has run, clock_ is null and the tile's own clock serves.
LocalMoment CompetitionTile::FrameNow() { return (clock_ != nullptr ? *clock_ : ownClock_).Now(App().GetTime()); }

void CompetitionTile::ShowCountdown(const Countdown& countdown) {
  if (shown_ && *shown_ == countdown) return;
  const bool underADay = countdown.days == 0;
  // The panels swap only when the count crosses the one-day mark or on the first call. Going from
  // 1 day 00:00:00 to 0 days 23:59:59 hides the days panel, shows the hours panel and rewrites all
  // four texts.
  if (!shown_ || (shown_->days == 0) != underADay) {
    SetShown(DateGB, !underADay);
    SetShown(HoursGB, underADay);
  }
  // The time labels are kept current even while the days panel is the one showing, so they are
  // right when the panels swap.
  if (!shown_ || shown_->hours != countdown.hours) SetText(HourTxt, hour = FormatTwoDigits(countdown.hours));
  if (!shown_ || shown_->minutes != countdown.minutes) SetText(MinTxt, min = FormatTwoDigits(countdown.minutes));
  if (!shown_ || shown_->seconds != countdown.seconds) SetText(SecTxt, sec = FormatTwoDigits(countdown.seconds));
  if (!shown_ || shown_->days != countdown.days) {
    days = FormatDays(countdown.days);
    SetText(DaysTxt, DaysLeftText(countdown.days));
  }
  shown_ = countdown;
}

// Leaves shown_ as it was, so a later ShowCountdown with that same countdown returns early and
// "Ended" stays up.
void CompetitionTile::ShowEnded() {
  SetShown(DateGB, true);
  SetShown(HoursGB, false);
  SetText(DaysTxt, "Ended");
}

std::optional<Countdown> CompetitionTile::CountdownTo(int year, int month, int day, int hours, int minutes,
                                                    int seconds) {
  // The check comes first because MomentFromCivil does not validate its arguments.
  if (!IsValidCivil(year, month, day, hours, minutes, seconds)) return std::nullopt;
  return CountdownBetween(FrameNow(), MomentFromCivil(year, month, day, hours, minutes, seconds));
}

int CompetitionTile::CheckDate(int year, int month, int day, int hours, int minutes, int seconds) {
  // A result of 0 therefore means either an invalid date or exact equality.
  if (!IsValidCivil(year, month, day, hours, minutes, seconds)) return 0;
  return CompareToEnd(FrameNow(), MomentFromCivil(year, month, day, hours, minutes, seconds));
}

std::string CompetitionTile::getdaysLeft(int year, int month, int day, int hours, int minutes, int seconds) {
  const auto countdown = CountdownTo(year, month, day, hours, minutes, seconds);
  return countdown ? FormatDays(countdown->days) : std::string{};
}

std::string CompetitionTile::getHoursLeft(int year, int month, int day, int hours, int minutes, int seconds) {
  const auto countdown = CountdownTo(year, month, day, hours, minutes, seconds);
  return countdown ? FormatTwoDigits(countdown->hours) : std::string{};
}

std::string CompetitionTile::getMinsLeft(int year, int month, int day, int hours, int minutes, int seconds) {
  const auto countdown = CountdownTo(year, month, day, hours, minutes, seconds);
  return countdown ? FormatTwoDigits(countdown->minutes) : std::string{};
}

std::string CompetitionTile::getSecsLeft(int year, int month, int day, int hours, int minutes, int seconds) {
  const auto countdown = CountdownTo(year, month, day, hours, minutes, seconds);
  return countdown ? FormatTwoDigits(countdown->seconds) : std::string{};
}

}  // namespace brisk::app::competitions
