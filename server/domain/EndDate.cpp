/*
 * Checks the text form of an end date and makes such text from a moment in seconds. The check
 * settles the shape before it reads a number, so the range tests work on plain digits; the making
 * leaves the time zone to Clock.
 */
#include "server/domain/EndDate.h"

#include "server/domain/Clock.h"

namespace brisk::server {
namespace {

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Needs a month from 1 to 12, as it indexes the table unchecked; the caller's month test must
// therefore come first.
int DaysIn(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

}  // namespace

std::string EndDateProblem(std::string_view text) {
  constexpr std::string_view kPattern = "YYYY-MM-DD-hh-mm-ss";
  const std::string form = "the end date must have the form YYYY-MM-DD-hh-mm-ss, for example 2030-01-31-18-00-00";
  if (text.size() != kPattern.size()) return form;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool dash = kPattern[i] == '-';
    if (dash ? text[i] != '-' : (text[i] < '0' || text[i] > '9')) return form;
  }
  auto number = [&](std::size_t at, std::size_t width) {
    int value = 0;
    for (std::size_t i = at; i < at + width; ++i) value = value * 10 + (text[i] - '0');
    return value;
  };
  const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
  const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
  if (year < 1970) return "the end date's year must be 1970 or later";
  if (month < 1 || month > 12) return "the end date's month must be 01 to 12";
  // 2023-02-29 fails here, while 2000-02-29 passes by the 400-year rule.
  if (day < 1 || day > DaysIn(year, month)) return "the end date's day does not exist in that month";
  if (hour > 23 || minute > 59 || second > 59) return "the end date's time must be 00-00-00 to 23-59-59";
  return {};
}

// Adds elapsed seconds before the conversion, so the zone's offset at the end moment decides the
// text.
std::string EndDateAfter(std::int64_t nowSeconds, std::int64_t seconds) {
  return Clock::LocalText(nowSeconds + seconds);
}

}  // namespace brisk::server
