/*
 * Connects the engine's log sink to the platform logger, translating the level of each line.
 */
#include "app/core/EngineLog.h"

namespace brisk::app {
namespace {

platform::LogLevel PlatformLevel(engine::LogLevel level) {
  switch (level) {
    case engine::LogLevel::kWarning:
      return platform::LogLevel::Warning;
    case engine::LogLevel::kError:
      return platform::LogLevel::Error;
    case engine::LogLevel::kLog:
      break;
  }
  return platform::LogLevel::Log;
}

}  // namespace

engine::LogSink EngineLogTo(platform::Logger& log) {
  // The sink keeps a reference to the logger, so it must not be called after the logger is gone.
  return [&log](engine::LogLevel level, std::string_view line) { log.Write(PlatformLevel(level), line); };
}

}  // namespace brisk::app
