#include "server/domain/Clock.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace brisk::server {

Clock::Clock(Source source) : source_(std::move(source)) {}

std::int64_t Clock::Now() const {
  if (source_) return source_();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string Clock::LocalText(std::int64_t seconds) {
  const auto time = static_cast<std::time_t>(seconds);
  std::tm local{};
  localtime_r(&time, &local);
  char text[96];  // room for any int, so the compiler sees no truncation
  std::snprintf(text, sizeof text, "%04d-%02d-%02d-%02d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

std::string UseTimeZone(const std::string& name) {
  if (name.empty()) return {};
  // glibc quietly falls back to UTC for a zone it cannot find, so look for the file first.
  const bool safeName = name.find("..") == std::string::npos && name.front() != '/';
  if (!safeName || !std::filesystem::is_regular_file(std::filesystem::path("/usr/share/zoneinfo") / name)) {
    return "unknown time zone \"" + name + "\" (use a name such as Europe/London or UTC)";
  }
  setenv("TZ", name.c_str(), 1);
  tzset();
  return {};
}

}  // namespace brisk::server
