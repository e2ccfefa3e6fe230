/*
 * Splits the distance between two local moments into display units and formats them. The distance
 * has no sign, so CompareToEnd is needed to tell whether the end has passed.
 */
#include "app/competitions/Countdown.h"

namespace brisk::app::competitions {

Countdown CountdownBetween(LocalMoment now, LocalMoment end) {
  const std::int64_t span = now > end ? now - end : end - now;
  // Integer division drops the fraction. 90061 seconds give 1 day, 25 % 24 = 1 hour, 1501 % 60 = 1
  // minute and 1 second.
  const std::int64_t totalSeconds = span / kMicrosPerSecond;
  Countdown countdown;
  countdown.days = totalSeconds / 86400;
  countdown.hours = static_cast<int>(totalSeconds / 3600 % 24);
  countdown.minutes = static_cast<int>(totalSeconds / 60 % 60);
  countdown.seconds = static_cast<int>(totalSeconds % 60);
  return countdown;
}

int CompareToEnd(LocalMoment now, LocalMoment end) { return now > end ? 1 : (now == end ? 0 : -1); }

std::string FormatDays(std::int64_t days) {
  std::string text = std::to_string(days);
  if (text.size() < 2) text.insert(0, 2 - text.size(), '0');
  return text;
}

std::string FormatTwoDigits(int value) {
  return {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

std::string DaysLeftText(std::int64_t days) {
  const std::string padded = FormatDays(days);
  // Strips the padding again: 5 becomes "05", then "5 Day Left"; 0 becomes "00", which has no
  // other digit and leaves " Day Left".
  const auto firstNonZero = padded.find_first_not_of('0');
  return (firstNonZero == std::string::npos ? std::string{} : padded.substr(firstNonZero)) + " Day Left";
}

}  // namespace brisk::app::competitions
