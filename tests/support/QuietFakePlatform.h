#pragma once
// The fake platform the app tests run on, over a data directory of the test's own, with the log
// kept off standard error.

#include <filesystem>

#include "platform/Platform.h"

namespace brisk::test {

// A fake platform whose files live in `dataDirectory` (which must outlive it).
inline platform::FakePlatform MakeQuietFakePlatform(const std::filesystem::path& dataDirectory) {
  platform::PlatformConfig config;
  config.dataDirectory = dataDirectory;
  config.logToStderr = false;
  return platform::MakeFakePlatform(config);
}

}  // namespace brisk::test
