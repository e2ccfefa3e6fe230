#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/TempDir.h"
#include "platform/FakeHttpClient.h"
#include "platform/LogSinks.h"
#include "platform/MemorySettingsStore.h"
#include "platform/Platform.h"

namespace brisk::platform {
namespace {

TEST(DesktopPlatform, KeepsSettingsAndTheLogInTheDataDirectory) {
  test::TempDir dir;
  PlatformConfig config;
  config.dataDirectory = dir / "nested" / "brisklane";
  config.forcedReachability = Reachability::NotReachable;
  config.logToStderr = false;
  {
    DesktopPlatformResult made = MakeDesktopPlatform(config);
    ASSERT_TRUE(made.platform) << made.errorText;
    Platform& platform = *made.platform;
    platform.settings->SetInt("AutoLogin", 1);
    platform.log->Warning("Checking New Content");
    EXPECT_EQ(platform.reachability->Current(), Reachability::NotReachable);
    EXPECT_EQ(platform.files->DataDirectory(), config.dataDirectory);
    platform.Pump();
  }
  DesktopPlatformResult again = MakeDesktopPlatform(config);
  ASSERT_TRUE(again.platform) << again.errorText;
  EXPECT_EQ(again.platform->settings->GetInt("AutoLogin"), 1);
  std::ifstream log(config.dataDirectory / kLogFileName);
  std::stringstream text;
  text << log.rdbuf();
  EXPECT_NE(text.str().find("Warning: Checking New Content\n"), std::string::npos) << text.str();
}

TEST(DesktopPlatform, AnUnusableDataDirectoryIsAnError) {
  test::TempDir dir;
  std::ofstream(dir / "file") << "in the way";
  PlatformConfig config;
  config.dataDirectory = dir / "file";
  config.logToStderr = false;
  const DesktopPlatformResult made = MakeDesktopPlatform(config);
  EXPECT_FALSE(made.platform);
  EXPECT_NE(made.errorText, "");
}

TEST(FakePlatform, GivesTypedAccessToItsFakes) {
  test::TempDir dir;
  PlatformConfig config;
  config.dataDirectory = dir.Path();
  config.logToStderr = false;
  FakePlatform fake = MakeFakePlatform(config);
  fake.http->SetReply("http://s/a", MakeHttpReply("ok"));
  const auto request = fake.platform->http->Get("http://s/a", 10);
  fake.platform->Pump();
  EXPECT_EQ(request->Outcome().text, "ok");
  fake.platform->settings->SetText("UserID", "7");
  EXPECT_EQ(fake.settings->GetText("UserID"), "7");
  fake.reachability->Force(Reachability::NotReachable);
  EXPECT_EQ(fake.platform->reachability->Current(), Reachability::NotReachable);
  fake.platform->log->Log("Record Inserted!");
  EXPECT_TRUE(fake.logLines->HasLine("Record Inserted!"));
}

}  // namespace
}  // namespace brisk::platform
