/*
 * Builds the set of services the app runs on, from real ones or from fakes, and drives them frame
 * by frame. MakeDesktopPlatform works in steps that build on each other: the log, the data
 * directory, the files in it, then the services that take the log or the HTTP client by reference.
 * A data directory or settings store that fails ends it with a null platform, while a log file or
 * simulated sign-in that fails becomes a warning. MakeFakePlatform hands out plain pointers to its
 * fakes, which stay valid only while the platform holds those services.
 */
#include "platform/Platform.h"

#include "platform/AccelerometerPedometer.h"
#include "platform/CurlHttpClient.h"
#include "platform/DbusNotificationDisplay.h"
#include "platform/FakeAdService.h"
#include "platform/FakeHttpClient.h"
#include "platform/FakePushService.h"
#include "platform/FakeStepSource.h"
#include "platform/FileSettingsStore.h"
#include "platform/HouseAdService.h"
#include "platform/IioAccelerometer.h"
#include "platform/LogSinks.h"
#include "platform/MemorySettingsStore.h"
#include "platform/PictureMemory.h"
#include "platform/ServerPushChannel.h"
#include "platform/SimulatedAppleSignIn.h"
#include "platform/SimulatedWalker.h"
#include "protocol/Endpoints.h"

namespace brisk::platform {

namespace {

// Gives back an object in every case: when the simulated service cannot be made, control falls
// through to the unsupported one. The failure is added to warnings and not logged here, because
// MakeDesktopPlatform logs the collected warnings at its end.
std::unique_ptr<SignInWithApple> DesktopAppleSignIn(const PlatformConfig& config, Logger& log,
                                                    std::vector<std::string>& warnings) {
  if (config.appleSignIn == AppleSignInMode::Simulated) {
    std::string error;
    if (auto demo = MakeDemoAppleSignIn(config.dataDirectory, error)) {
      log.Log("Simulated Sign in with Apple; the demo server trusts " +
              (config.dataDirectory / kDemoAppleJwksFileName).string());
      return demo;
    }
    warnings.push_back("Simulated Sign in with Apple is off: " + error);
  }
  return std::make_unique<UnsupportedSignInWithApple>();
}

constexpr char kTrackingPermissionName[] = "Tracking permission";

// A file of the fake platform's: none without a data directory.
std::filesystem::path InDataDirectory(const PlatformConfig& config, const char* name) {
  // An empty path makes Permission hold its answer in memory. Joining the name to an empty
  // directory would instead give a relative path, and the file would land in the working
  // directory.
  return config.dataDirectory.empty() ? std::filesystem::path() : config.dataDirectory / name;
}

// The mode picks only the source of steps; the kept file and the log are the same for each. Device
// mode without an accelerometer falls through to NoStepSource, as does a mode that is neither
// Simulated nor Device.
std::unique_ptr<StepCounter> DesktopStepCounter(const PlatformConfig& config, Logger& log) {
  const std::filesystem::path kept = config.dataDirectory / kKeptStepsFileName;
  if (config.stepCounter == StepCounterMode::Simulated) {
    return std::make_unique<StepCounter>(std::make_unique<SimulatedWalker>(config.walkerPace), kept, &log);
  }
  if (config.stepCounter == StepCounterMode::Device) {
    if (auto accelerometer = FindAccelerometer(kIioDevicesFolder)) {
      return std::make_unique<StepCounter>(std::make_unique<AccelerometerPedometer>(std::move(accelerometer)), kept,
                                           &log);
    }
  }
  return std::make_unique<StepCounter>(std::make_unique<NoStepSource>(), kept, &log);
}

}  // namespace

// Runs on the main loop's thread, one service after another. The null checks allow a Platform that
// has only some of its services set.
void Platform::Pump() {
  if (http) http->Pump();
  if (push) push->Pump();
  if (stepCounter) stepCounter->Pump();
  if (ads) ads->Pump();
}

void Platform::EndFrame() {
  if (settings) settings->Flush();
}

// Looks at HTTP requests alone; a push message or a step reading still to come does not make the
// platform busy.
bool Platform::Busy() const { return http != nullptr && http->InFlight() > 0; }

void Platform::SetOnResultArrived(std::function<void()> wake) {
  if (http) http->SetOnResultArrived(std::move(wake));
}

DesktopPlatformResult MakeDesktopPlatform(const PlatformConfig& config) {
  // Comes first so that the thresholds hold before the services below allocate memory or start
  // threads.
  KeepPictureMemoryForReuse();
  DesktopPlatformResult result;
  auto platform = std::make_unique<Platform>();
  platform->config = config;
  platform->log = std::make_unique<Logger>();
  if (config.logToStderr) platform->log->AddSink(std::make_shared<StderrLogSink>());

  auto files = std::make_unique<DiskFiles>(config.dataDirectory);
  // Must come before the log and settings files, which are opened inside this directory. On
  // failure the half-built platform is destroyed on return and result.platform stays null.
  if (FileStatus made = files->CreateDirectory(config.dataDirectory); !made) {
    result.errorText = made.errorText;
    return result;
  }
  std::string logError;
  // A log file that does not open is no reason to stop: the platform goes on with the standard
  // error sink, if one was asked for, or with no sink at all.
  if (auto fileSink = FileLogSink::Open(config.dataDirectory / kLogFileName, logError)) {
    platform->log->AddSink(std::move(fileSink));
  } else {
    result.warnings.push_back(logError);
  }

  FileSettingsStore::OpenResult settings =
      FileSettingsStore::Open(config.dataDirectory / kSettingsFileName, platform->log.get());
  // Unlike the log file, the settings store is required, so its failure ends the start.
  if (!settings.store) {
    result.errorText = settings.errorText;
    return result;
  }
  result.warnings.insert(result.warnings.end(), settings.warnings.begin(), settings.warnings.end());
  platform->settings = std::move(settings.store);
  platform->files = std::move(files);
  platform->http = std::make_unique<CurlHttpClient>(*platform->log);
  auto reachability = std::make_unique<LinkReachability>();
  reachability->Force(config.forcedReachability);
  platform->reachability = std::move(reachability);
  platform->appleSignIn = DesktopAppleSignIn(config, *platform->log, result.warnings);
  if (config.simulatedUrlOpener) {
    platform->urlOpener = std::make_unique<SimulatedUrlOpener>(*platform->log);
  } else {
    platform->urlOpener = std::make_unique<SystemUrlOpener>();
  }
  // The channel's address is the base URL with the endpoint's path appended as it stands; no
  // separator is put between them.
  platform->push = std::make_unique<PushService>(
      std::make_unique<ServerPushChannel>(config.serverBaseUrl + std::string(protocol::endpoints::kPushChannel),
                                          *platform->log),
      std::make_unique<DbusNotificationDisplay>("Brisklane", *platform->log),
      config.dataDirectory / kPushPermissionFileName, *platform->log);
  platform->tracking = std::make_unique<Permission>(
      kTrackingPermissionName, config.dataDirectory / kTrackingPermissionFileName, *platform->log);
  platform->stepCounter = DesktopStepCounter(config, *platform->log);
  platform->log->Log("Step counter: " + platform->stepCounter->Source().Description());
  // Needs the HTTP client made above. Platform declares ads after http and log, and members are
  // destroyed in reverse order, so the ad service goes before both of them.
  platform->ads = std::make_unique<HouseAdService>(
      *platform->http, *platform->log, HouseAdServiceOptions{config.serverBaseUrl, config.dataDirectory / "ads", {}});

  // Logged in one place after the last step that can add a warning, and before the platform is
  // moved into the result.
  for (const std::string& warning : result.warnings) platform->log->Warning(warning);
  result.platform = std::move(platform);
  return result;
}

FakePlatform MakeFakePlatform(PlatformConfig config) {
  FakePlatform fake;
  auto platform = std::make_unique<Platform>();
  platform->config = config;
  platform->log = std::make_unique<Logger>();
  auto logLines = std::make_shared<MemoryLogSink>();
  // The plain pointer is taken before ownership moves into the log, and the other fakes below
  // follow the same order, since get() on a moved-from pointer gives null.
  fake.logLines = logLines.get();
  platform->log->AddSink(std::move(logLines));
  if (config.logToStderr) platform->log->AddSink(std::make_shared<StderrLogSink>());

  auto settings = std::make_unique<MemorySettingsStore>();
  fake.settings = settings.get();
  platform->settings = std::move(settings);

  auto files = std::make_unique<DiskFiles>(config.dataDirectory);
  if (!config.dataDirectory.empty()) files->CreateDirectory(config.dataDirectory);
  platform->files = std::move(files);

  auto http = std::make_unique<FakeHttpClient>();
  fake.http = http.get();
  platform->http = std::move(http);

  // Without a forced value the fake starts as reachable over the local network, so a test begins
  // online unless its config says otherwise.
  auto reachability = std::make_unique<FakeReachability>(
      config.forcedReachability.value_or(Reachability::ReachableViaLocalNetwork));
  fake.reachability = reachability.get();
  platform->reachability = std::move(reachability);
  platform->appleSignIn = std::make_unique<UnsupportedSignInWithApple>();
  auto stepSource = std::make_unique<FakeStepSource>();
  fake.stepSource = stepSource.get();
  platform->stepCounter =
      std::make_unique<StepCounter>(std::move(stepSource), InDataDirectory(config, kKeptStepsFileName), platform->log.get());
  platform->tracking = std::make_unique<Permission>(
      kTrackingPermissionName, InDataDirectory(config, kTrackingPermissionFileName), *platform->log);
  auto ads = std::make_unique<FakeAdService>();
  fake.ads = ads.get();
  platform->ads = std::move(ads);

  auto urlOpener = std::make_unique<FakeUrlOpener>();
  fake.urlOpener = urlOpener.get();
  platform->urlOpener = std::move(urlOpener);

  auto pushChannel = std::make_unique<FakePushChannel>();
  auto display = std::make_unique<FakeNotificationDisplay>();
  fake.pushChannel = pushChannel.get();
  fake.notificationDisplay = display.get();
  platform->push = std::make_unique<PushService>(std::move(pushChannel), std::move(display),
                                                 config.dataDirectory / kPushPermissionFileName, *platform->log);

  // Moves only the owning pointer; the services stay where they are in memory, so the plain
  // pointers gathered above remain valid.
  fake.platform = std::move(platform);
  return fake;
}

// Needs a platform in place. The assignment destroys the service that was there, so a reference
// returned by an earlier call must not be used after a new one.
SimulatedAppleSignIn& FakePlatform::UseSimulatedAppleSignIn(SimulatedAppleSignInOptions options) {
  auto service = std::make_unique<SimulatedAppleSignIn>(std::move(options));
  appleSignIn = service.get();
  platform->appleSignIn = std::move(service);
  return *appleSignIn;
}

}  // namespace brisk::platform
