#pragma once
// Competition end dates: six integers "YYYY-MM-DD-hh-mm-ss" read as a wall-clock time on the
// phone's local clock, with no time zone. Both the end date and "now" become a LocalMoment, the
// local wall-clock time counted in microseconds from 1970-01-01 00:00:00, so that comparing and
// subtracting them is plain integer arithmetic.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

namespace brisk::app::competitions {

// Local wall-clock time in microseconds since 1970-01-01 00:00:00 local time.
using LocalMoment = std::int64_t;

inline constexpr LocalMoment kMicrosPerSecond = 1'000'000;

// The moment of a civil date and time; the caller passes a date that IsValidCivil accepts.
LocalMoment MomentFromCivil(int year, int month, int day, int hour, int minute, int second);

// Whether the six values form a real date and time (years 1 to 9999, month 1 to 12, the day
// within its month, hour 0 to 23, minute and second 0 to 59).
bool IsValidCivil(int year, int month, int day, int hour, int minute, int second);

// Parses an end date: the first six "-"-separated parts as decimal integers forming a valid date
// and time; further parts are ignored. nullopt for a missing part, a non-digit, or a date that
// does not exist (month 13, 30 February).
std::optional<LocalMoment> ParseEndDate(std::string_view endDate);

// `time` on the local clock of this machine (the process's time zone).
LocalMoment ToLocalMoment(std::chrono::system_clock::time_point time);

// The system time at which the local clock shows `moment`; for tests and tools that set a fake
// clock to a local wall-clock time. Ambiguous local times (a daylight-saving fold) pick one.
std::chrono::system_clock::time_point FromLocalMoment(LocalMoment moment);

}  // namespace brisk::app::competitions
