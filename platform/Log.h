#pragma once
// The app's log: plain fixed lines at three levels, fanned out to any number of sinks.

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace brisk::platform {

enum class LogLevel { Log, Warning, Error };

// "Log", "Warning" or "Error".
std::string_view LogLevelName(LogLevel level);

// The longest line a sink receives, in bytes; a longer one is cut and says how much was cut.
inline constexpr std::size_t kMaxLogLineBytes = 2048;

// `line` as the log writes it, whatever a server or a file put in it: control characters (C0,
// DEL, C1), the line and paragraph separators and the text direction controls written as
// escapes ("\n", "\x1B", "\u202E"), bytes that are not well-formed UTF-8 as "\xNN", and cut
// at kMaxLogLineBytes; plain text unchanged.
std::string LogSafeLine(std::string_view line);

// Where log lines end up. Write may be called from any thread, but never twice at once for one logger.
class LogSink {
 public:
  virtual ~LogSink() = default;
  // Receives one line without a trailing line break.
  virtual void Write(LogLevel level, std::string_view line) = 0;
};

// Fans each line out to its sinks in the order they were added. Safe to call from any thread.
class Logger {
 public:
  // Adds a sink; the logger shares ownership until it is destroyed.
  void AddSink(std::shared_ptr<LogSink> sink);

  // Writes `line`, made safe with LogSafeLine, at the given level to every sink.
  void Write(LogLevel level, std::string_view line);
  void Log(std::string_view line) { Write(LogLevel::Log, line); }
  void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
  void Error(std::string_view line) { Write(LogLevel::Error, line); }

 private:
  std::mutex mutex_;
  std::vector<std::shared_ptr<LogSink>> sinks_;
};

}  // namespace brisk::platform
