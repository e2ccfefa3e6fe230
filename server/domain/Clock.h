#pragma once
// The server's clock: seconds since the epoch, and the same moment as the catalogue's local
// "YYYY-MM-DD-hh-mm-ss" text in the process's time zone (TZ, set once at start-up).

#include <cstdint>
#include <functional>
#include <string>

namespace brisk::server {

class Clock {
 public:
  using Source = std::function<std::int64_t()>;
  // `source` gives seconds since the epoch; empty means the system clock.
  explicit Clock(Source source = {});

  std::int64_t Now() const;
  // `seconds` as local "YYYY-MM-DD-hh-mm-ss".
  static std::string LocalText(std::int64_t seconds);
  std::string NowLocal() const { return LocalText(Now()); }
  // The local day of `seconds`, "YYYY-MM-DD": the days that the daily earning bounds count.
  static std::string LocalDay(std::int64_t seconds) { return LocalText(seconds).substr(0, 10); }

 private:
  Source source_;
};

// Sets the process's time zone to an IANA name ("Europe/London", "UTC"); empty keeps the machine's.
// Process-wide: call before any thread starts. Returns the problem, or empty text.
std::string UseTimeZone(const std::string& name);

}  // namespace brisk::server
