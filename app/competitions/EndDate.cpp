/*
 * Turns end dates and clock times into one comparable number, the microseconds of a civil date and
 * time counted as if it had no time zone. Parsed dates go through a range check before the
 * conversion; system times are first broken down in the phone's time zone. Such moments compare
 * correctly with each other, but are not real instants until FromLocalMoment applies the zone.
 */
#include "app/competitions/EndDate.h"

#include <charconv>
#include <ctime>

namespace brisk::app::competitions {
namespace {

using namespace std::chrono;

bool ParseDecimal(std::string_view text, int& value) {
  // Nine digits at most always fit a 32-bit int, and an empty piece is no number.
  if (text.empty() || text.size() > 9) return false;
  const auto* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole piece has to be digits: "12x" stops before the end and fails. Leading zeros are
  // fine, so "03" reads as 3.
  return ec == std::errc() && ptr == end && text.front() != '-';
}

}  // namespace

// Expects parts that passed IsValidCivil. 1970-1-2 0:00:01 gives 86401 seconds, or 86401000000
// microseconds.
LocalMoment MomentFromCivil(int year, int month, int day, int hour, int minute, int second) {
  const sys_days date = year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                       std::chrono::day{static_cast<unsigned>(day)}};
  const auto seconds = date.time_since_epoch() + hours{hour} + minutes{minute} + std::chrono::seconds{second};
  return duration_cast<microseconds>(seconds).count();
}

bool IsValidCivil(int year, int month, int day, int hour, int minute, int second) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return false;
  const year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                            std::chrono::day{static_cast<unsigned>(day)}};
  // Settles month lengths and leap years, so 30 February is refused.
  return date.ok();
}

std::optional<LocalMoment> ParseEndDate(std::string_view endDate) {
  int parts[6] = {};
  for (int& part : parts) {
    const auto dash = endDate.find('-');
    if (!ParseDecimal(endDate.substr(0, dash), part)) return std::nullopt;
    endDate = dash == std::string_view::npos ? std::string_view{} : endDate.substr(dash + 1);
    // Running out of dashes before the sixth part means the date is too short.
    if (dash == std::string_view::npos && &part != &parts[5]) return std::nullopt;
  }
  if (!IsValidCivil(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5])) return std::nullopt;
  return MomentFromCivil(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]);
}

LocalMoment ToLocalMoment(system_clock::time_point time) {
  const auto sinceEpoch = duration_cast<microseconds>(time.time_since_epoch());
  auto wholeSeconds = duration_cast<seconds>(sinceEpoch);
  // duration_cast rounds toward zero. Half a second before 1970 becomes 0, is lowered to -1
  // second, and the fraction added back below is then +500000, not negative.
  if (wholeSeconds > sinceEpoch) wholeSeconds -= seconds{1};  // floor for times before 1970
  const std::time_t asTimeT = static_cast<std::time_t>(wholeSeconds.count());
  std::tm local{};
  localtime_r(&asTimeT, &local);
  const LocalMoment civil = MomentFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                            local.tm_min, local.tm_sec);
  return civil + (sinceEpoch - wholeSeconds).count();
}

system_clock::time_point FromLocalMoment(LocalMoment moment) {
  // The double remainder keeps the fraction non-negative: for a moment of -1 it is 999999, so the
  // whole second is -1000000.
  LocalMoment wholeMicros = moment - ((moment % kMicrosPerSecond) + kMicrosPerSecond) % kMicrosPerSecond;
  const sys_seconds civil{duration_cast<seconds>(microseconds{wholeMicros})};
  const auto days = floor<std::chrono::days>(civil);
  const year_month_day date{days};
  const hh_mm_ss clock{civil - days};
  std::tm local{};
  local.tm_year = static_cast<int>(date.year()) - 1900;
  local.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
  local.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
  local.tm_hour = static_cast<int>(clock.hours().count());
  local.tm_min = static_cast<int>(clock.minutes().count());
  local.tm_sec = static_cast<int>(clock.seconds().count());
  // A negative value makes mktime work out itself whether daylight saving time applies on that
  // date.
  local.tm_isdst = -1;
  const std::time_t asTimeT = std::mktime(&local);
  // mktime works in whole seconds, so the fraction is added back here.
  return system_clock::from_time_t(asTimeT) + microseconds{moment - wholeMicros};
}

}  // namespace brisk::app::competitions
