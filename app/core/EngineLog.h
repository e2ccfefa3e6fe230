#pragma once
// The engine's own diagnostics (unknown screens, routines not started) written to the app's log.

#include "engine/Application.h"
#include "platform/Log.h"

namespace brisk::app {

// A log sink for ApplicationOptions::logSink that writes each line to `log` at the same level.
// `log` outlives the application.
engine::LogSink EngineLogTo(platform::Logger& log);

}  // namespace brisk::app
