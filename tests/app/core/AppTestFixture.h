#pragma once
// A headless app over the fake platform with every screen registered: what the app-core tests
// drive. Frames advance a fixed 1/60 s.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/AppScreens.h"
#include "app/core/AppContext.h"
#include "engine/Application.h"
#include "platform/FakeHttpClient.h"
#include "platform/LogSinks.h"
#include "platform/MemorySettingsStore.h"
#include "platform/Platform.h"
#include "support/QuietFakePlatform.h"
#include "support/TempDir.h"

namespace brisk::app::testing {

class AppTest : public ::testing::Test {
 protected:
  AppTest() { RegisterAppScreens(context); }

  // Runs frames until `condition` holds, under the engine's watchdog (100 000 frames or 10 s real time).
  bool RunUntil(const std::function<bool()>& condition) { return app.RunUntil(condition); }
  // Runs frames for `seconds` of app time at the current time scale (frames at 1/60 s).
  void RunSeconds(float seconds) { app.RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }

  test::TempDir dataDirectory;
  platform::FakePlatform fake = test::MakeQuietFakePlatform(dataDirectory.Path());
  engine::Application app;
  AppContext context{*fake.platform, app};
};

}  // namespace brisk::app::testing
