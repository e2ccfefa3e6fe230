#pragma once
// Every device service the app uses, gathered in one object that main() builds with the real
// services and tests build with fakes.

#include <memory>
#include <string>
#include <vector>

#include "platform/AdService.h"
#include "platform/Files.h"
#include "platform/HttpClient.h"
#include "platform/Log.h"
#include "platform/Permission.h"
#include "platform/PlatformConfig.h"
#include "platform/PushService.h"
#include "platform/Reachability.h"
#include "platform/SettingsStore.h"
#include "platform/SignInWithApple.h"
#include "platform/StepCounter.h"
#include "platform/UrlOpener.h"

namespace brisk::platform {

class FakeAdService;
class FakeHttpClient;
class FakeNotificationDisplay;
class FakePushChannel;
class FakeStepSource;
class MemoryLogSink;
class MemorySettingsStore;
class SimulatedAppleSignIn;
struct SimulatedAppleSignInOptions;

struct Platform {
  PlatformConfig config;
  // Declared first so that it outlives the services that log.
  std::unique_ptr<Logger> log;
  std::unique_ptr<SettingsStore> settings;
  std::unique_ptr<Files> files;
  std::unique_ptr<HttpClient> http;
  std::unique_ptr<NetworkReachability> reachability;
  // Never null: where the platform has no service, one that says so.
  std::unique_ptr<SignInWithApple> appleSignIn;
  std::unique_ptr<UrlOpener> urlOpener;
  std::unique_ptr<PushService> push;
  // Never null: on a device with no step counting, one that never calls back.
  std::unique_ptr<StepCounter> stepCounter;
  // Never null: rewarded video and banner ads.
  std::unique_ptr<AdService> ads;
  // Never null: the permission to track the player across apps, asked once with the app's prompt.
  std::unique_ptr<Permission> tracking;

  // Main loop, once or more a frame: hands the results that worker threads finished to the main
  // thread.
  void Pump();
  // Main loop, at the end of every frame: the frame's changed settings are written, in one write.
  void EndFrame();
  // True while requests are in flight that a later Pump will complete.
  bool Busy() const;
  // `wake` is called on a worker thread whenever a result arrives for Pump (the main loop's wake).
  void SetOnResultArrived(std::function<void()> wake);
};

struct DesktopPlatformResult {
  std::unique_ptr<Platform> platform;  // null on failure
  std::string errorText;               // why it is null
  std::vector<std::string> warnings;   // problems that did not stop the start (also logged)
};

// The real services: creates the data directory, opens the log file and the settings file in it,
// starts the HTTP worker and the push channel to the server, makes the server's house ad service,
// and picks the Sign in with Apple service of `config.appleSignIn` (the simulated one reads or
// makes its demo key in the data directory; when it cannot, the service is unsupported and a
// warning says why) and the step counter of `config.stepCounter`. Call early in main(), before other threads start.
DesktopPlatformResult MakeDesktopPlatform(const PlatformConfig& config);

// A platform of fakes for tests, with typed access to each fake.
struct FakePlatform {
  std::unique_ptr<Platform> platform;
  MemorySettingsStore* settings = nullptr;
  FakeHttpClient* http = nullptr;
  FakeReachability* reachability = nullptr;
  MemoryLogSink* logLines = nullptr;
  FakeUrlOpener* urlOpener = nullptr;
  FakePushChannel* pushChannel = nullptr;
  FakeNotificationDisplay* notificationDisplay = nullptr;
  SimulatedAppleSignIn* appleSignIn = nullptr;  // null until UseSimulatedAppleSignIn
  FakeStepSource* stepSource = nullptr;         // the step counter's source: take readings with it
  FakeAdService* ads = nullptr;                 // ads the test makes ready and ends

  // Makes a simulated Sign in with Apple service the platform's, in place of the one before, and
  // returns it for steering. Clients made earlier keep the service they came from.
  SimulatedAppleSignIn& UseSimulatedAppleSignIn(SimulatedAppleSignInOptions options);
};

// Memory settings, scripted HTTP, fake reachability and a log kept in memory; files are real, in
// `config.dataDirectory` (created when missing; give each test its own temporary directory).
// Sign in with Apple is unsupported, as on this desktop, until the test calls
// UseSimulatedAppleSignIn. The step counter counts what the test takes through `stepSource`, and
// keeps its kept count and the permissions' answers in the data directory (in memory without one).
FakePlatform MakeFakePlatform(PlatformConfig config = {});

}  // namespace brisk::platform
