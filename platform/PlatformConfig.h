#pragma once
// The platform's settings for one run: data directory, server base URL, forced reachability, the
// Sign in with Apple service, the step counter, the coming-soon competitions, the product web
// site and support address, the push application id and the URL opener, read from the command
// line, the environment and an optional config file in the data directory.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Reachability.h"
#include "protocol/Endpoints.h"

namespace brisk::platform {

inline constexpr char kDefaultServerBaseUrl[] = "http://127.0.0.1:8080";
inline constexpr char kDefaultWebsiteUrl[] = "https://brisklane.app";
inline constexpr char kDefaultSupportEmail[] = "support@brisklane.app";
// The app's id at the push service; the game server is given the same id.
inline constexpr std::string_view kDefaultPushAppId = protocol::endpoints::kDefaultPushAppId;
// The optional config file, looked for in the data directory.
inline constexpr char kConfigFileName[] = "brisklane.conf";
inline constexpr char kSettingsFileName[] = "settings.txt";
inline constexpr char kLogFileName[] = "brisklane.log";
// Where the push service keeps the player's answer to the notification permission.
inline constexpr char kPushPermissionFileName[] = "push-permission.txt";
// Where the tracking permission's answer is kept.
inline constexpr char kTrackingPermissionFileName[] = "tracking-permission.txt";
// Where the step counter keeps the kept count across runs.
inline constexpr char kKeptStepsFileName[] = "kept-steps.txt";

// Which Sign in with Apple service serves. This desktop has no real one, so the honest default says
// so; the simulated service stands in for demos (see SimulatedAppleSignIn.h).
enum class AppleSignInMode { Unsupported, Simulated };

// Which step source counts: the device's accelerometer where it has one (else none), a simulated
// walker (see SimulatedWalker.h), or none at all.
enum class StepCounterMode { Device, Simulated, None };
inline constexpr double kDefaultWalkerPace = 100.0;  // steps a minute of the simulated walker

// The coming-soon competitions whose vote totals the app shows, unless a setting names others:
// the three of the demo catalogue.
inline const std::vector<std::string> kDefaultComingSoonNames = {"Electric Scooter", "Beach Holiday", "Tablet"};
inline constexpr std::size_t kComingSoonCount = 3;

// The ad service's game id: the house ads of our own game server are served under it.
inline constexpr char kDefaultAdsGameId[] = "4817263";

struct PlatformConfig {
  std::filesystem::path dataDirectory;                      // absolute once parsed
  std::string serverBaseUrl = kDefaultServerBaseUrl;        // no trailing "/"
  std::optional<Reachability> forcedReachability;           // nullopt: probe the real links
  AppleSignInMode appleSignIn = AppleSignInMode::Unsupported;
  StepCounterMode stepCounter = StepCounterMode::Device;
  double walkerPace = kDefaultWalkerPace;                   // steps a minute, 0 stands still
  bool logToStderr = true;
  std::string websiteUrl = kDefaultWebsiteUrl;             // scheme and host, no trailing path
  std::string supportEmail = kDefaultSupportEmail;
  std::string pushAppId{kDefaultPushAppId};                // a GUID in its 36-character form
  bool simulatedUrlOpener = false;                         // log links instead of opening them
  std::vector<std::string> comingSoonNames = kDefaultComingSoonNames;  // kComingSoonCount names
  std::string adsGameId = kDefaultAdsGameId;                // 7 digits
};

// Environment variables by name; see ProcessEnvironment().
using Environment = std::map<std::string, std::string>;

// The variables of this process that the parser reads (BRISK_*, XDG_DATA_HOME, HOME).
Environment ProcessEnvironment();
// One variable of this process by name; nullopt when it is not set.
std::optional<std::string> ProcessVariable(std::string_view name);

struct PlatformConfigParse {
  PlatformConfig config;
  // The arguments that are not the platform's, in order, without the program name, for the app's
  // own options.
  std::vector<std::string> remainingArgs;
  // One sentence per problem (unknown value, missing value, unreadable config file); empty on success.
  std::vector<std::string> errors;
};

// Reads the options: the command line wins over the environment, which wins over the config file,
// which wins over the defaults. Reads the config file when it exists; creates nothing.
PlatformConfigParse ParsePlatformConfig(int argc, const char* const* argv, const Environment& env);

// The options and variables ParsePlatformConfig understands, for --help.
std::string PlatformConfigHelp();

// Parses "not reachable" / "reachable" (and the other names ReachabilityName gives, "offline",
// "online"); "auto" and "" give nullopt in `forced`. False for anything else.
bool ParseReachabilityMode(std::string_view text, std::optional<Reachability>& forced);

// Parses "unsupported" and "simulated" into `mode`. False for anything else.
bool ParseAppleSignInMode(std::string_view text, AppleSignInMode& mode);

// Parses "device", "simulated" and "none" into `mode`. False for anything else.
bool ParseStepCounterMode(std::string_view text, StepCounterMode& mode);
// Parses a pace of 0 to 300 steps a minute. False for anything else.
bool ParseWalkerPace(std::string_view text, double& stepsPerMinute);

// Splits "A; B; C" at ";" into kComingSoonCount trimmed names; nullopt for another count or an
// empty name.
std::optional<std::vector<std::string>> ParseComingSoonNames(std::string_view text);

}  // namespace brisk::platform
