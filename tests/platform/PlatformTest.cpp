/*
 * Checks that a desktop platform is assembled from a config, keeps its settings and log in the
 * data directory, and reports an unusable directory as text instead of a platform. Further tests
 * cover the Apple sign-in modes and the fake platform, whose typed members reach the same objects
 * that the platform hands out through its interfaces. Work queued on a platform is moved along by
 * calling Pump.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/TempDir.h"
#include "platform/FakeHttpClient.h"
#include "platform/LogSinks.h"
#include "platform/MemorySettingsStore.h"
#include "platform/Platform.h"
#include "platform/SimulatedAppleSignIn.h"
#include "support/TableCase.h"

namespace brisk::platform {
namespace {

TEST(DesktopPlatform, KeepsSettingsAndTheLogInTheDataDirectory) {
  test::TempDir dir;
  PlatformConfig config;
  // Neither folder exists yet, so making the platform has to create the parents too.
  config.dataDirectory = dir / "nested" / "brisklane";
  config.forcedReachability = Reachability::NotReachable;
  config.logToStderr = false;
  {
    // The inner block destroys the first platform before the second opens the same directory, so
    // the values read later come from the files and not from a live object.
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
  // The match includes the level prefix and the line end, but not the start of the line, so other
  // text may come before it.
  EXPECT_NE(text.str().find("Warning: Checking New Content\n"), std::string::npos) << text.str();
}

TEST(DesktopPlatform, AnUnusableDataDirectoryIsAnError) {
  test::TempDir dir;
  std::ofstream(dir / "file") << "in the way";
  PlatformConfig config;
  // The path names a regular file, so it can neither serve as a directory nor be created as one.
  config.dataDirectory = dir / "file";
  config.logToStderr = false;
  const DesktopPlatformResult made = MakeDesktopPlatform(config);
  EXPECT_FALSE(made.platform);
  EXPECT_NE(made.errorText, "");
}

TEST(DesktopPlatform, SignInWithAppleServesAsTheSettingSays) {
  // The last row matters most: with a key that cannot be read the platform still starts, but
  // sign-in reports itself unsupported and a warning names the key file.
  const struct {
    const char* label;
    AppleSignInMode mode;
    const char* keyFile;  // written before the start; null: none
    bool supported;
    const char* warning;  // a part of the start's warning; empty: none
  } cases[] = {
      {"unsupported by default", AppleSignInMode::Unsupported, nullptr, false, ""},
      {"simulated for demos", AppleSignInMode::Simulated, nullptr, true, ""},
      {"simulated, with an unreadable key", AppleSignInMode::Simulated, "not a key", false, kDemoAppleKeyFileName},
  };
  for (const auto& c : cases) {
    const test::TableCase row(c.label);
    test::TempDir dir;
    PlatformConfig config;
    config.dataDirectory = dir.Path();
    config.logToStderr = false;
    config.appleSignIn = c.mode;
    // The key has to be in place before the platform is made, since it is looked at during the
    // start.
    if (c.keyFile != nullptr) std::ofstream(dir / kDemoAppleKeyFileName) << c.keyFile;
    const DesktopPlatformResult made = MakeDesktopPlatform(config);
    ASSERT_TRUE(made.platform) << made.errorText;
    // The service object exists in unsupported mode as well, so callers ask it for support rather
    // than testing for null.
    ASSERT_TRUE(made.platform->appleSignIn);
    EXPECT_EQ(made.platform->appleSignIn->IsCurrentPlatformSupported(), c.supported);
    // Support and the client go together: an unsupported service returns a null client.
    EXPECT_EQ(made.platform->appleSignIn->CreateClient() != nullptr, c.supported);
    EXPECT_EQ(std::filesystem::exists(dir / kDemoAppleJwksFileName), c.supported)
        << "the demo server's key set is written only for a working simulation";
    const std::string warnings = ::testing::PrintToString(made.warnings);
    // An empty expectation means that no warning at all is allowed, not that its text does not
    // matter.
    if (*c.warning == '\0') {
      EXPECT_TRUE(made.warnings.empty()) << warnings;
    } else {
      EXPECT_NE(warnings.find(c.warning), std::string::npos) << warnings;
    }
  }
}

TEST(FakePlatform, GivesTypedAccessToItsFakes) {
  test::TempDir dir;
  PlatformConfig config;
  config.dataDirectory = dir.Path();
  config.logToStderr = false;
  FakePlatform fake = MakeFakePlatform(config);
  // The reply is registered before the request is made, and the outcome is read after a Pump.
  fake.http->SetReply("http://s/a", MakeHttpReply("ok"));
  const auto request = fake.platform->http->Get("http://s/a", 10);
  fake.platform->Pump();
  EXPECT_EQ(request->Outcome().text, "ok");
  fake.platform->settings->SetText("UserID", "7");
  // Written through the interface and read through the typed member, which shows that both lead to
  // one store.
  EXPECT_EQ(fake.settings->GetText("UserID"), "7");
  fake.reachability->Force(Reachability::NotReachable);
  EXPECT_EQ(fake.platform->reachability->Current(), Reachability::NotReachable);
  fake.platform->log->Log("Record Inserted!");
  EXPECT_TRUE(fake.logLines->HasLine("Record Inserted!"));

  EXPECT_FALSE(fake.platform->appleSignIn->IsCurrentPlatformSupported()) << "as on this desktop";
  // The typed pointer stays null until the simulation is switched on below.
  EXPECT_EQ(fake.appleSignIn, nullptr);
  SimulatedAppleSignInOptions options;
  options.appleId = {"001.test.1", "ann@example.com", {"Ann", "", "Lee"}};
  // Replaces the platform's service, so a pointer to the earlier one must not be kept across this
  // call. The returned reference, the typed member and the platform's own pointer then name the
  // same object.
  SimulatedAppleSignIn& apple = fake.UseSimulatedAppleSignIn(std::move(options));
  EXPECT_EQ(fake.appleSignIn, &apple);
  EXPECT_EQ(fake.platform->appleSignIn.get(), &apple);
  EXPECT_TRUE(fake.platform->appleSignIn->IsCurrentPlatformSupported());
}

}  // namespace
}  // namespace brisk::platform
