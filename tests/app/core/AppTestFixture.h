#pragma once
// A headless app over the fake platform with every screen registered: what the app-core tests
// drive. Frames advance a fixed 1/60 s.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/core/AppContext.h"
#include "app/core/AppScreens.h"
#include "engine/Application.h"
#include "platform/FakeHttpClient.h"
#include "platform/LogSinks.h"
#include "platform/MemorySettingsStore.h"
#include "platform/Platform.h"

namespace brisk::app::testing {

// A fresh directory under the system's temporary folder, removed when the holder goes.
class TemporaryDirectory {
 public:
  TemporaryDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "brisk-app-core-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TemporaryDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline platform::FakePlatform MakeTestPlatform(const std::filesystem::path& dataDirectory) {
  platform::PlatformConfig config;
  config.dataDirectory = dataDirectory;
  config.logToStderr = false;
  return platform::MakeFakePlatform(config);
}

class AppTest : public ::testing::Test {
 protected:
  AppTest() { RegisterAppScreens(context); }

  // Runs frames until `condition` holds, under the engine's watchdog (100 000 frames or 10 s real time).
  bool RunUntil(const std::function<bool()>& condition) { return app.RunUntil(condition); }
  // Runs frames for `seconds` of app time at the current time scale (frames at 1/60 s).
  void RunSeconds(float seconds) { app.RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }

  TemporaryDirectory dataDirectory;
  platform::FakePlatform fake = MakeTestPlatform(dataDirectory.Path());
  engine::Application app;
  AppContext context{*fake.platform, app};
};

}  // namespace brisk::app::testing
