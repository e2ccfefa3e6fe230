/*
 * Passes each log line to the sinks one after another while a single mutex is held, so a sink must
 * not write to the same logger from inside its own Write.
 */
#include "platform/Log.h"

namespace brisk::platform {

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Log: return "Log";
    case LogLevel::Warning: return "Warning";
    case LogLevel::Error: return "Error";
  }
  return "Log";
}

void Logger::AddSink(std::shared_ptr<LogSink> sink) {
  std::lock_guard lock(mutex_);
  sinks_.push_back(std::move(sink));
}

void Logger::Write(LogLevel level, std::string_view line) {
  std::lock_guard lock(mutex_);
  for (const auto& sink : sinks_) sink->Write(level, line);
}

}  // namespace brisk::platform
