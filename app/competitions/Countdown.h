#pragma once
// The countdown a competition card shows: the span between now and the end, without sign, in
// whole days, hours, minutes and seconds, and the texts the card's labels show for it.

#include <cstdint>
#include <string>

#include "app/competitions/EndDate.h"

namespace brisk::app::competitions {

struct Countdown {
  std::int64_t days = 0;
  int hours = 0;    // 0 to 23
  int minutes = 0;  // 0 to 59
  int seconds = 0;  // 0 to 59

  friend bool operator==(const Countdown&, const Countdown&) = default;
};

// The span between `now` and `end`, taken without sign; fractions of a second are dropped.
Countdown CountdownBetween(LocalMoment now, LocalMoment end);

// 1 when `now` is later than `end`, 0 when equal, -1 when earlier.
int CompareToEnd(LocalMoment now, LocalMoment end);

// Days with at least two digits, zero-padded ("05", "123").
std::string FormatDays(std::int64_t days);
// A value 0 to 99 as exactly two digits ("07").
std::string FormatTwoDigits(int value);
// The days label: the day count without leading zeros followed by " Day Left" ("1 Day Left");
// no days give " Day Left".
std::string DaysLeftText(std::int64_t days);

}  // namespace brisk::app::competitions
