/*
 * Turns the command line, the environment and a config file into one PlatformConfig and a list of
 * readable errors. The data directory is settled first, without the config file, because that file
 * is looked up inside it. For the other settings Winner picks one source and a check follows; a
 * rejected value adds an error and leaves the config's default in place. The choice comes before
 * the check, so a bad value on the command line is not replaced by a good one from a lower source.
 * Parsing goes on after a bad value, so one run can report several.
 */
#include "platform/PlatformConfig.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <system_error>
#include <utility>

namespace brisk::platform {
namespace {

constexpr std::string_view kDataDirOption = "--data-dir";
constexpr std::string_view kServerOption = "--server";
constexpr std::string_view kReachabilityOption = "--reachability";
constexpr std::string_view kAppleSignInOption = "--apple-sign-in";
constexpr std::string_view kStepCounterOption = "--step-counter";
constexpr std::string_view kWalkerPaceOption = "--walker-pace";
constexpr std::string_view kWebsiteOption = "--website";
constexpr std::string_view kSupportEmailOption = "--support-email";
constexpr std::string_view kPushAppIdOption = "--push-app-id";
constexpr std::string_view kUrlOpenerOption = "--url-opener";
constexpr std::string_view kComingSoonOption = "--coming-soon";
constexpr std::string_view kAdsGameIdOption = "--ads-game-id";

// The settings a run can take from each source; unset ones fall through to the next source.
struct ConfigValues {
  // Has no counterpart in the config file, which could not name the directory it is itself found
  // through.
  std::optional<std::string> dataDirectory;
  std::optional<std::string> serverBaseUrl;
  std::optional<std::string> reachability;
  std::optional<std::string> appleSignIn;
  std::optional<std::string> stepCounter;
  std::optional<std::string> walkerPace;
  std::optional<std::string> websiteUrl;
  std::optional<std::string> supportEmail;
  std::optional<std::string> pushAppId;
  std::optional<std::string> urlOpener;
  std::optional<std::string> comingSoon;
  std::optional<std::string> adsGameId;
};

// A variable that is set but empty counts as unset, so an empty BRISK_SERVER_URL lets the config
// file decide. An empty value on the command line or in the file counts as given instead, and goes
// on to the setting's check.
std::optional<std::string> Lookup(const Environment& env, const std::string& name) {
  const auto it = env.find(name);
  if (it == env.end() || it->second.empty()) return std::nullopt;
  return it->second;
}

// Cutting "\r" as well lets a config file with Windows line ends read the same. The result is a
// view into `text`, so it must not outlive the characters behind it.
std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

std::optional<std::filesystem::path> DefaultDataDirectory(const Environment& env) {
  // A relative XDG_DATA_HOME is passed over, as the XDG base directory rules ask, and HOME is
  // tried next. With XDG_DATA_HOME=/d the result is /d/brisklane; with just HOME=/h it is
  // /h/.local/share/brisklane.
  if (auto xdg = Lookup(env, "XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute()) {
    return std::filesystem::path(*xdg) / "brisklane";
  }
  if (auto home = Lookup(env, "HOME")) return std::filesystem::path(*home) / ".local" / "share" / "brisklane";
  return std::nullopt;
}

// Takes the platform's options out of `args`; the rest stays in order.
ConfigValues TakeCommandLine(int argc, const char* const* argv, std::vector<std::string>& rest,
                             std::vector<std::string>& errors) {
  ConfigValues values;
  // Ties each option to the field it fills. The pointers lead into the local `values`, so the
  // table must not be used outside this function.
  const std::pair<std::string_view, std::optional<std::string>*> options[] = {
      {kDataDirOption, &values.dataDirectory},
      {kServerOption, &values.serverBaseUrl},
      {kReachabilityOption, &values.reachability},
      {kAppleSignInOption, &values.appleSignIn},
      {kStepCounterOption, &values.stepCounter},
      {kWalkerPaceOption, &values.walkerPace},
      {kWebsiteOption, &values.websiteUrl},
      {kSupportEmailOption, &values.supportEmail},
      {kPushAppIdOption, &values.pushAppId},
      {kUrlOpenerOption, &values.urlOpener},
      {kComingSoonOption, &values.comingSoon},
      {kAdsGameIdOption, &values.adsGameId}};
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Everything from "--" on is passed through, the "--" included: in "app --server URL --
    // --server x" the last three arguments end up in `rest` and the server stays URL.
    if (arg == "--") {
      for (; i < argc; ++i) rest.emplace_back(argv[i]);
      break;
    }
    bool matched = false;
    // Accepts "--server URL" and "--server=URL". Requiring "=" right behind the name keeps
    // "--serverx=1" from matching "--server". `arg` still views the option itself after `i` has
    // moved on to the value, so the rest of the loop compares the right text. When an option is
    // given twice, the later value replaces the earlier one.
    for (const auto& [name, target] : options) {
      if (arg == name) {
        matched = true;
        // Just the end of the arguments counts as a missing value. Otherwise the next argument is
        // taken whatever it looks like, even if it starts with "--".
        if (i + 1 >= argc) {
          errors.push_back("The option " + std::string(name) + " needs a value.");
        } else {
          *target = argv[++i];
        }
      } else if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=') {
        matched = true;
        *target = std::string(arg.substr(name.size() + 1));
      }
    }
    // An argument that is not one of these options is no error here; it is left for the caller to
    // judge.
    if (!matched) rest.emplace_back(arg);
  }
  return values;
}

ConfigValues ReadConfigFile(const std::filesystem::path& path, std::vector<std::string>& errors) {
  ConfigValues values;
  std::error_code error;
  // The error_code overload does not throw, and it answers false when the check itself fails, so
  // that case is treated like a missing file: no values and no error.
  if (!std::filesystem::exists(path, error)) return values;
  std::ifstream in(path);
  if (!in) {
    errors.push_back("Cannot read the config file " + path.string() + ".");
    return values;
  }
  std::string line;
  for (int lineNumber = 1; std::getline(in, line); ++lineNumber) {
    const std::string_view text = Trim(line);
    // "#" marks a comment just at the start of a line. Behind a value it belongs to the value.
    if (text.empty() || text.front() == '#') continue;
    // The first "=" splits the line, so a value may hold more of them: "coming-soon = A=1; B; C"
    // gives the value "A=1; B; C".
    const auto equals = text.find('=');
    const std::string where = path.string() + " line " + std::to_string(lineNumber);
    if (equals == std::string_view::npos) {
      errors.push_back(where + ": expected \"name = value\".");
      continue;
    }
    const std::string_view name = Trim(text.substr(0, equals));
    // Copied into a string because `text` is a view of `line`, which the next getline overwrites.
    const std::string value(Trim(text.substr(equals + 1)));
    if (name == "server") {
      values.serverBaseUrl = value;
    } else if (name == "reachability") {
      values.reachability = value;
    } else if (name == "apple-sign-in") {
      values.appleSignIn = value;
    } else if (name == "step-counter") {
      values.stepCounter = value;
    } else if (name == "walker-pace") {
      values.walkerPace = value;
    } else if (name == "website") {
      values.websiteUrl = value;
    } else if (name == "support-email") {
      values.supportEmail = value;
    } else if (name == "push-app-id") {
      values.pushAppId = value;
    } else if (name == "url-opener") {
      values.urlOpener = value;
    } else if (name == "coming-soon") {
      values.comingSoon = value;
    } else if (name == "ads-game-id") {
      values.adsGameId = value;
    } else {
      // An unknown name is reported, so a misspelt setting does not pass unnoticed. Reading goes
      // on with the next line.
      errors.push_back(where + ": unknown setting \"" + std::string(name) + "\".");
    }
  }
  return values;
}

// Checks the scheme and drops trailing "/", since endpoint paths start with one.
std::optional<std::string> NormaliseServerUrl(std::string url) {
  const bool http = url.starts_with("http://") || url.starts_with("https://");
  const std::size_t hostStart = url.find("://") + 3;
  if (!http || url.size() <= hostStart || url[hostStart] == '/') return std::nullopt;
  while (url.size() > hostStart && url.back() == '/') url.pop_back();
  return url;
}

// The command line wins over the environment, which wins over the config file.
std::optional<std::string> Winner(const std::optional<std::string>& commandLine,
                                  const std::optional<std::string>& environment,
                                  const std::optional<std::string>& file) {
  return commandLine ? commandLine : environment ? environment : file;
}

// An address with one "@" between a local part and a host, and nothing a mail URL would misread.
bool IsMailAddress(std::string_view text) {
  const auto at = text.find('@');
  // "a@b" is the shortest text to pass. "@b" has nothing before the sign, "a@" has nothing after
  // it, and "a@b@c" has a second one.
  if (at == 0 || at == std::string_view::npos || at + 1 >= text.size() || text.find('@', at + 1) != std::string_view::npos) {
    return false;
  }
  // In a mailto link "?" starts the header fields, "&" separates them, "%" starts an escape and
  // "#" a fragment, so an address holding one of these would be cut short or changed.
  return text.find_first_of(" \t\r\n?&#%/\\\"<>") == std::string_view::npos;
}

// The 36-character text form of a GUID: hex digits in groups of 8-4-4-4-12.
bool IsGuid(std::string_view text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The dash places follow from the group lengths: 8, then 8 + 1 + 4 = 13, 18 and 23. That
    // leaves indexes 24 to 35 for the last group of 12.
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    const char c = text[i];
    // The cast is needed because isxdigit is undefined for negative values, which a plain char can
    // have for bytes above 127.
    if (dash ? c != '-' : !std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// Reads the link, push and URL-opener settings into `config`.
void ApplyServiceSettings(const ConfigValues& commandLine, const Environment& env, const ConfigValues& file,
                          PlatformConfig& config, std::vector<std::string>& errors) {
  if (auto website = Winner(commandLine.websiteUrl, Lookup(env, "BRISK_WEBSITE_URL"), file.websiteUrl)) {
    auto url = NormaliseServerUrl(*website);
    if (url && url->find('/', url->find("://") + 3) == std::string::npos) {
      config.websiteUrl = *url;
    } else {
      errors.push_back("The web site URL must be http:// or https:// and a host, with no path: \"" + *website + "\".");
    }
  }
  if (auto mail = Winner(commandLine.supportEmail, Lookup(env, "BRISK_SUPPORT_EMAIL"), file.supportEmail)) {
    if (IsMailAddress(*mail)) {
      config.supportEmail = *mail;
    } else {
      errors.push_back("The support address must be one plain e-mail address: \"" + *mail + "\".");
    }
  }
  if (auto appId = Winner(commandLine.pushAppId, Lookup(env, "BRISK_PUSH_APP_ID"), file.pushAppId)) {
    if (IsGuid(*appId)) {
      config.pushAppId = *appId;
    } else {
      errors.push_back("The push application id must be a GUID such as " + std::string(kDefaultPushAppId) + ": \"" +
                       *appId + "\".");
    }
  }
  if (auto opener = Winner(commandLine.urlOpener, Lookup(env, "BRISK_URL_OPENER"), file.urlOpener)) {
    // Both words are checked before the flag is set, so that a misspelt "simulated" is reported
    // and does not quietly select the system opener.
    if (*opener == "system" || *opener == "simulated") {
      config.simulatedUrlOpener = *opener == "simulated";
    } else {
      errors.push_back("Unknown URL opener \"" + *opener + "\": use \"system\" or \"simulated\".");
    }
  }
}

}  // namespace

// Writes `mode` on a match and leaves it untouched otherwise, so the caller's default survives a
// rejected text. The other mode and pace parsers here keep to the same rule. The match is exact,
// including case.
bool ParseAppleSignInMode(std::string_view text, AppleSignInMode& mode) {
  if (text == "unsupported") {
    mode = AppleSignInMode::Unsupported;
  } else if (text == "simulated") {
    mode = AppleSignInMode::Simulated;
  } else {
    return false;
  }
  return true;
}

bool ParseStepCounterMode(std::string_view text, StepCounterMode& mode) {
  if (text == "device") {
    mode = StepCounterMode::Device;
  } else if (text == "simulated") {
    mode = StepCounterMode::Simulated;
  } else if (text == "none") {
    mode = StepCounterMode::None;
  } else {
    return false;
  }
  return true;
}

bool ParseWalkerPace(std::string_view text, double& stepsPerMinute) {
  // strtod needs a terminated string, which a string_view does not promise.
  const std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  // `end` must reach the end of the text, so "100x" fails. Empty text needs its own test, because
  // there `end` already equals both start and end. strtod also reads "nan", and the negated range
  // test refuses it because comparisons with NaN are false; "value < 0.0 || value > 300.0" would
  // let it through.
  if (copy.empty() || end != copy.c_str() + copy.size() || !(value >= 0.0 && value <= 300.0)) return false;
  stepsPerMinute = value;
  return true;
}

std::optional<std::vector<std::string>> ParseComingSoonNames(std::string_view text) {
  std::vector<std::string> names;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(';', start);
    // At the last name `end` is npos, which substr takes as "up to the end of the text". In "A; B;
    // C" the second round has start 2 and end 4, and " B" is trimmed to "B".
    const std::string_view name = Trim(text.substr(start, end == std::string_view::npos ? end : end - start));
    // An empty name fails the whole list, so "A;;C" is refused, and so is a list that ends in ";".
    if (name.empty()) return std::nullopt;
    names.emplace_back(name);
    if (end == std::string_view::npos) break;
    // This is at most text.size(), where substr still works and gives an empty view, so a trailing
    // ";" leads to the empty-name test and not to an exception.
    start = end + 1;
  }
  if (names.size() != kComingSoonCount) return std::nullopt;
  return names;
}

bool ParseReachabilityMode(std::string_view text, std::optional<Reachability>& forced) {
  // Clearing `forced` is a result of its own here: it unpins the network state. Beside the short
  // words below, the texts of ReachabilityName are accepted for the two reachable states.
  if (text.empty() || text == "auto") {
    forced.reset();
  } else if (text == "not reachable" || text == "offline") {
    forced = Reachability::NotReachable;
  } else if (text == "reachable" || text == "online" || text == ReachabilityName(Reachability::ReachableViaLocalNetwork)) {
    forced = Reachability::ReachableViaLocalNetwork;
  } else if (text == ReachabilityName(Reachability::ReachableViaCarrierData)) {
    forced = Reachability::ReachableViaCarrierData;
  } else {
    return false;
  }
  return true;
}

// Copies just the variables named below. A new variable read through Lookup has to be added to
// this list too, or it will look unset in a real run.
Environment ProcessEnvironment() {
  Environment env;
  for (const char* name : {"BRISK_DATA_DIR", "BRISK_SERVER_URL", "BRISK_REACHABILITY", "BRISK_APPLE_SIGN_IN",
                           "BRISK_STEP_COUNTER", "BRISK_WALKER_PACE", "BRISK_COMING_SOON", "BRISK_WEBSITE_URL",
                           "BRISK_SUPPORT_EMAIL", "BRISK_PUSH_APP_ID", "BRISK_URL_OPENER", "BRISK_ADS_GAME_ID", "XDG_DATA_HOME",
                           "HOME"}) {
    if (auto value = ProcessVariable(name)) env.emplace(name, std::move(*value));
  }
  return env;
}

std::optional<std::string> ProcessVariable(std::string_view name) {
  // The name is copied to get a terminated string. The value is copied below because getenv
  // returns a pointer into the environment, which a later setenv may change.
  const char* value = std::getenv(std::string(name).c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

// Options that are not the platform's come back in `remainingArgs`. Without a data directory it
// returns early with the errors so far, and the other settings keep their defaults unchecked.
PlatformConfigParse ParsePlatformConfig(int argc, const char* const* argv, const Environment& env) {
  PlatformConfigParse parse;
  const ConfigValues commandLine = TakeCommandLine(argc, argv, parse.remainingArgs, parse.errors);

  std::optional<std::filesystem::path> dataDirectory;
  if (commandLine.dataDirectory) {
    dataDirectory = *commandLine.dataDirectory;
  } else if (auto fromEnv = Lookup(env, "BRISK_DATA_DIR")) {
    dataDirectory = *fromEnv;
  } else {
    dataDirectory = DefaultDataDirectory(env);
  }
  // Also catches an empty "--data-dir=", which counts as given and so does not fall back to the
  // environment.
  if (!dataDirectory || dataDirectory->empty()) {
    parse.errors.push_back("No data directory: give --data-dir DIR or set BRISK_DATA_DIR or HOME.");
    return parse;
  }
  std::error_code error;
  // An absolute path keeps its meaning if the working directory changes later. lexically_normal
  // folds "." and ".." by text alone, so "/a/../b" becomes "/b" without a look at the disk or at
  // symbolic links.
  parse.config.dataDirectory = std::filesystem::absolute(*dataDirectory, error).lexically_normal();
  // The path as given is the fallback when the working directory cannot be read to complete it.
  if (error) parse.config.dataDirectory = dataDirectory->lexically_normal();

  const ConfigValues file = ReadConfigFile(parse.config.dataDirectory / kConfigFileName, parse.errors);
  // Holds just the settings checked in this function. ApplyServiceSettings looks up the web site,
  // mail, push and URL-opener variables itself.
  ConfigValues fromEnv;
  fromEnv.serverBaseUrl = Lookup(env, "BRISK_SERVER_URL");
  fromEnv.reachability = Lookup(env, "BRISK_REACHABILITY");
  fromEnv.appleSignIn = Lookup(env, "BRISK_APPLE_SIGN_IN");
  fromEnv.stepCounter = Lookup(env, "BRISK_STEP_COUNTER");
  fromEnv.walkerPace = Lookup(env, "BRISK_WALKER_PACE");
  fromEnv.comingSoon = Lookup(env, "BRISK_COMING_SOON");
  fromEnv.adsGameId = Lookup(env, "BRISK_ADS_GAME_ID");

  const auto server = Winner(commandLine.serverBaseUrl, fromEnv.serverBaseUrl, file.serverBaseUrl);
  if (server) {
    if (auto url = NormaliseServerUrl(*server)) {
      parse.config.serverBaseUrl = *url;
    } else {
      parse.errors.push_back("The server URL must start with http:// or https:// and name a host: \"" + *server +
                             "\".");
    }
  }

  const auto reachability = Winner(commandLine.reachability, fromEnv.reachability, file.reachability);
  // The parser writes straight into the config, and does so when it succeeds. An unset source
  // skips it altogether, and either way out leaves the default as it was. The next settings work
  // alike.
  if (reachability && !ParseReachabilityMode(*reachability, parse.config.forcedReachability)) {
    parse.errors.push_back("Unknown reachability \"" + *reachability +
                           "\": use \"reachable\", \"not reachable\" or \"auto\".");
  }

  const auto appleSignIn = Winner(commandLine.appleSignIn, fromEnv.appleSignIn, file.appleSignIn);
  if (appleSignIn && !ParseAppleSignInMode(*appleSignIn, parse.config.appleSignIn)) {
    parse.errors.push_back("Unknown Sign in with Apple mode \"" + *appleSignIn +
                           "\": use \"unsupported\" or \"simulated\".");
  }

  const auto stepCounter = Winner(commandLine.stepCounter, fromEnv.stepCounter, file.stepCounter);
  if (stepCounter && !ParseStepCounterMode(*stepCounter, parse.config.stepCounter)) {
    parse.errors.push_back("Unknown step counter \"" + *stepCounter +
                           "\": use \"device\", \"simulated\" or \"none\".");
  }
  const auto walkerPace = Winner(commandLine.walkerPace, fromEnv.walkerPace, file.walkerPace);
  if (walkerPace && !ParseWalkerPace(*walkerPace, parse.config.walkerPace)) {
    parse.errors.push_back("The walker's pace must be 0 to 300 steps a minute: \"" + *walkerPace + "\".");
  }
  if (const auto comingSoon = Winner(commandLine.comingSoon, fromEnv.comingSoon, file.comingSoon)) {
    if (auto names = ParseComingSoonNames(*comingSoon)) {
      parse.config.comingSoonNames = std::move(*names);
    } else {
      parse.errors.push_back("The coming-soon setting needs " + std::to_string(kComingSoonCount) +
                             " competition names separated by \";\": \"" + *comingSoon + "\".");
    }
  }
  if (const auto gameId = Winner(commandLine.adsGameId, fromEnv.adsGameId, file.adsGameId)) {
    // Both tests are needed: "123456" has digits alone but is too short, and "12345x7" has the
    // right length but holds a letter. The id stays text, so leading zeros are kept.
    const bool sevenDigits = gameId->size() == 7 && gameId->find_first_not_of("0123456789") == std::string::npos;
    if (sevenDigits) {
      parse.config.adsGameId = *gameId;
    } else {
      parse.errors.push_back("The ad service's game id is a number of 7 digits: \"" + *gameId + "\".");
    }
  }
  ApplyServiceSettings(commandLine, env, file, parse.config, parse.errors);
  return parse;
}

// Some defaults are put in from their constants, but the option names, variable names and other
// defaults, such as the pace of 100, are plain text to be kept in step by hand. A new setting
// needs an option constant, a field in ConfigValues, a row in TakeCommandLine, a branch in
// ReadConfigFile, a name in ProcessEnvironment, a check and its lines here.
std::string PlatformConfigHelp() {
  return "Platform options:\n"
         "  --data-dir DIR        where settings, the log, the database and cached pictures live\n"
         "                        (default $XDG_DATA_HOME/brisklane, else ~/.local/share/brisklane)\n"
         "  --server URL          the game server's base URL (default " +
         std::string(kDefaultServerBaseUrl) +
         ")\n"
         "  --reachability MODE   \"reachable\" or \"not reachable\" pins the network state for tests\n"
         "                        and demos; \"auto\" (the default) reads the device's links\n"
         "  --apple-sign-in MODE  \"unsupported\" (the default: this desktop has no Sign in with Apple)\n"
         "                        or \"simulated\", a stand-in for demos with a key in the data directory\n"
         "  --step-counter MODE   \"device\" (the default: the accelerometer where the device has one),\n"
         "                        \"simulated\", a walker for demos and scripted sessions, or \"none\"\n"
         "  --walker-pace N       the simulated walker's steps a minute, 0 to 300 (default 100)\n"
         "  --coming-soon \"A; B; C\"  the three coming-soon competitions whose votes the main menu\n"
         "                        shows (default the demo catalogue's: Electric Scooter; Beach\n"
         "                        Holiday; Tablet)\n"
         "  --website URL         the product web site, scheme and host (default " +
         std::string(kDefaultWebsiteUrl) +
         ")\n"
         "  --support-email ADDR  the support address the mail button writes to (default " +
         std::string(kDefaultSupportEmail) +
         ")\n"
         "  --push-app-id GUID    the app's id at the push service\n"
         "  --url-opener MODE     \"system\" (the default) hands links to the desktop; \"simulated\"\n"
         "                        only logs them, for demos and scripted sessions without a desktop\n"
         "  --ads-game-id ID      the ad service's game id, 7 digits (default " +
         std::string(kDefaultAdsGameId) +
         ")\n"
         "Environment: BRISK_DATA_DIR, BRISK_SERVER_URL, BRISK_REACHABILITY, BRISK_APPLE_SIGN_IN,\n"
         "BRISK_STEP_COUNTER, BRISK_WALKER_PACE, BRISK_COMING_SOON, BRISK_WEBSITE_URL, BRISK_SUPPORT_EMAIL,\n"
         "BRISK_PUSH_APP_ID, BRISK_URL_OPENER, BRISK_ADS_GAME_ID stand in for the options.\n"
         "Config file: DIR/" +
         std::string(kConfigFileName) +
         " with lines \"server = URL\", \"reachability = MODE\", \"apple-sign-in = MODE\",\n"
         "\"step-counter = MODE\", \"walker-pace = N\", \"coming-soon = A; B; C\", \"website = URL\",\n"
         "\"support-email = ADDR\", \"push-app-id = GUID\", \"url-opener = MODE\" and \"ads-game-id = ID\".\n"
         "The command line wins over the environment, which wins over the config file.\n";
}

}  // namespace brisk::platform
