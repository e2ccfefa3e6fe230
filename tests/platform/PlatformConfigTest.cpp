/*
 * Checks how settings are put together from the command line, the environment and a config file
 * inside the data directory, in that order of precedence. The tests call a small Parse helper with
 * a literal argument list and a literal environment, so the machine's own variables do not take
 * part except where one test reads them on purpose. The result carries a config, a list of errors
 * and the arguments that were not consumed. A bad value adds an error rather than stopping the
 * parse. Config files are written to a temporary folder that is then named as the data directory.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "support/TempDir.h"
#include "platform/PlatformConfig.h"
#include "support/TableCase.h"

namespace brisk::platform {
namespace {

using ::testing::ElementsAre;

// Builds a C-style argument vector. The pointers refer to the strings in args, which is held by
// value and so outlives the call.
PlatformConfigParse Parse(std::vector<std::string> args, const Environment& env) {
  // Slot 0 is the program name, as in main, so the real arguments start at index 1.
  std::vector<const char*> argv{"brisklane"};
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  return ParsePlatformConfig(static_cast<int>(argv.size()), argv.data(), env);
}

TEST(PlatformConfig, DefaultsFollowTheXdgDataHome) {
  const auto withXdg = Parse({}, {{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/home/ann"}});
  EXPECT_TRUE(withXdg.errors.empty());
  EXPECT_EQ(withXdg.config.dataDirectory, "/x/data/brisklane");
  EXPECT_EQ(withXdg.config.serverBaseUrl, "http://127.0.0.1:8080");
  EXPECT_FALSE(withXdg.config.forcedReachability);
  EXPECT_EQ(withXdg.config.appleSignIn, AppleSignInMode::Unsupported) << "this desktop has no Sign in with Apple";
  EXPECT_THAT(withXdg.config.comingSoonNames, ElementsAre("Electric Scooter", "Beach Holiday", "Tablet"));
  EXPECT_EQ(Parse({}, {{"HOME", "/home/ann"}}).config.dataDirectory, "/home/ann/.local/share/brisklane");
  // A relative XDG_DATA_HOME is ignored and the HOME fallback applies, so the data directory does
  // not depend on the working directory.
  EXPECT_EQ(Parse({}, {{"XDG_DATA_HOME", "relative"}, {"HOME", "/h"}}).config.dataDirectory,
            "/h/.local/share/brisklane");
  EXPECT_FALSE(Parse({}, {}).errors.empty()) << "no HOME, no data directory";
}

TEST(PlatformConfig, CommandLineBeatsEnvironmentBeatsConfigFile) {
  test::TempDir dir;
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // first Parse reads it.
  std::ofstream(dir / kConfigFileName)
      << "# demo machine\nserver = http://file:1\nreachability = not reachable\napple-sign-in = simulated\n";
  const std::string dataDir = dir.Path().string();

  // The data directory has to be known before the config file can be found, so it comes from the
  // command line here and from a variable further down.
  const auto fileOnly = Parse({"--data-dir", dataDir}, {});
  EXPECT_TRUE(fileOnly.errors.empty());
  EXPECT_EQ(fileOnly.config.serverBaseUrl, "http://file:1");
  EXPECT_EQ(fileOnly.config.forcedReachability, Reachability::NotReachable);
  EXPECT_EQ(fileOnly.config.appleSignIn, AppleSignInMode::Simulated);

  const Environment env{{"BRISK_DATA_DIR", dataDir},
                        {"BRISK_SERVER_URL", "http://env:2/"},
                        {"BRISK_REACHABILITY", "reachable"},
                        {"BRISK_APPLE_SIGN_IN", "unsupported"}};
  // The config file in this directory still sets all three values to something else, so each match
  // below shows a variable overriding it.
  const auto fromEnv = Parse({}, env);
  EXPECT_EQ(fromEnv.config.dataDirectory, dir.Path());
  EXPECT_EQ(fromEnv.config.serverBaseUrl, "http://env:2") << "trailing slash dropped";
  // The plain word "reachable" stands for the local network state; carrier data is not what it
  // selects.
  EXPECT_EQ(fromEnv.config.forcedReachability, Reachability::ReachableViaLocalNetwork);
  EXPECT_EQ(fromEnv.config.appleSignIn, AppleSignInMode::Unsupported);

  // Both spellings of an option are covered, "--name=value" and "--name value". The data directory
  // still comes from the environment.
  const auto fromArgs =
      Parse({"--server=https://cli:3/base", "--reachability", "auto", "--apple-sign-in", "simulated"}, env);
  EXPECT_TRUE(fromArgs.errors.empty());
  EXPECT_EQ(fromArgs.config.serverBaseUrl, "https://cli:3/base");
  // "auto" is a value in its own right: it clears the state forced by the variable, leaving the
  // optional empty.
  EXPECT_FALSE(fromArgs.config.forcedReachability);
  EXPECT_EQ(fromArgs.config.appleSignIn, AppleSignInMode::Simulated);
}

TEST(PlatformConfig, ComingSoonNamesFromTheConfigFileOrTheCommandLine) {
  test::TempDir dir;
  // Spaces around a name are trimmed while those inside it stay, so "Kayak " becomes "Kayak" and
  // "Guitar lessons" is kept whole.
  std::ofstream(dir / kConfigFileName) << "coming-soon = Kayak ;Drone; Guitar lessons\n";
  const auto fromFile = Parse({"--data-dir", dir.Path().string()}, {});
  EXPECT_TRUE(fromFile.errors.empty()) << ::testing::PrintToString(fromFile.errors);
  EXPECT_THAT(fromFile.config.comingSoonNames, ElementsAre("Kayak", "Drone", "Guitar lessons"));
  const auto fromArgs = Parse({"--data-dir", dir.Path().string(), "--coming-soon=A;B;C"}, {});
  EXPECT_THAT(fromArgs.config.comingSoonNames, ElementsAre("A", "B", "C"));
  // Exactly three non-empty names are required. The rows give two names, four names, an empty
  // middle one, nothing at all, and a third that is empty once trimmed.
  for (const char* bad : {"A;B", "A;B;C;D", "A;;C", "", "A; B; "}) {
    const test::TableCase row(bad);
    const auto parse = Parse({"--data-dir", "/d", "--coming-soon", bad}, {});
    EXPECT_EQ(parse.errors.size(), 1u);
    // A bad list is dropped as a whole; no valid names from it are mixed into the defaults.
    EXPECT_EQ(parse.config.comingSoonNames, kDefaultComingSoonNames);
  }
}

TEST(PlatformConfig, OtherArgumentsPassThroughInOrder) {
  // Options the parser knows are taken out along with their values. From "--" on nothing is
  // interpreted, so the later "--server x" is passed along and "--" itself is kept.
  const auto parse = Parse({"--headless", "--data-dir", "/d", "--script", "s.txt", "--screenshots", "shots", "--",
                            "--server", "x"},
                           {});
  EXPECT_TRUE(parse.errors.empty());
  EXPECT_EQ(parse.config.dataDirectory, "/d");
  EXPECT_THAT(parse.remainingArgs,
              ElementsAre("--headless", "--script", "s.txt", "--screenshots", "shots", "--", "--server", "x"));
}

TEST(PlatformConfig, BadValuesAreReportedOneSentenceEach) {
  test::TempDir dir;
  // Two faults, one per line: an unknown key and a line without an equals sign. The row that uses
  // this folder therefore expects two errors.
  std::ofstream(dir / kConfigFileName) << "colour = blue\nno equals sign\n";
  const struct {
    // Each row names a data directory, because the environment is empty and a missing directory
    // would add an error of its own. An option at the end of the list with no value after it
    // counts as one error. The game id rows have six digits, eight digits and a letter among seven
    // characters.
    std::vector<std::string> args;
    std::size_t errors;
  } cases[] = {
      {{"--data-dir", "/d", "--server"}, 1},
      {{"--data-dir", "/d", "--server", "ftp://host"}, 1},
      {{"--data-dir", "/d", "--server", "http://"}, 1},
      {{"--data-dir", "/d", "--reachability", "sometimes"}, 1},
      {{"--data-dir", "/d", "--apple-sign-in", "yes"}, 1},
      {{"--data-dir", "/d", "--apple-sign-in"}, 1},
      {{"--data-dir", "/d", "--step-counter", "pedometer"}, 1},
      {{"--data-dir", "/d", "--walker-pace", "fast"}, 1},
      {{"--data-dir", "/d", "--walker-pace", "-5"}, 1},
      {{"--data-dir", "/d", "--walker-pace", "100x"}, 1},
      {{"--data-dir", "/d", "--ads-game-id", "123456"}, 1},
      {{"--data-dir", "/d", "--ads-game-id", "12345678"}, 1},
      {{"--data-dir", "/d", "--ads-game-id", "12a4567"}, 1},
      {{"--data-dir", dir.Path().string()}, 2},
      {{"--data-dir", "/d", "--website", "https://site.example/home"}, 1},
      {{"--data-dir", "/d", "--website", "mailto:x@y"}, 1},
      {{"--data-dir", "/d", "--support-email", "a@b.c?cc=evil@x.y"}, 1},
      {{"--data-dir", "/d", "--support-email", "nobody"}, 1},
      {{"--data-dir", "/d", "--push-app-id", "not-a-guid"}, 1},
      {{"--data-dir", "/d", "--url-opener", "browser"}, 1},
  };
  for (const auto& c : cases) {
    const test::TableCase row(c.args);
    const auto parse = Parse(c.args, {});
    EXPECT_EQ(parse.errors.size(), c.errors) << ::testing::PrintToString(parse.errors);
  }
  // A bad variable is reported like a bad argument, and the message quotes the rejected value.
  const auto badVariable = Parse({"--data-dir", "/d"}, {{"BRISK_APPLE_SIGN_IN", "on"}});
  ASSERT_EQ(badVariable.errors.size(), 1u);
  EXPECT_NE(badVariable.errors[0].find("\"on\""), std::string::npos) << badVariable.errors[0];
}

TEST(PlatformConfig, ProcessEnvironmentCarriesTheSimulatedAppleSetting) {
  ASSERT_EQ(setenv("BRISK_APPLE_SIGN_IN", "simulated", 1), 0);
  // The environment is copied before the variable is removed, so the parse below works from the
  // copy and later tests in this process do not inherit the setting.
  const Environment env = ProcessEnvironment();
  unsetenv("BRISK_APPLE_SIGN_IN");
  EXPECT_EQ(Parse({"--data-dir", "/d"}, env).config.appleSignIn, AppleSignInMode::Simulated);
}

TEST(PlatformConfig, LinkPushAndOpenerSettingsComeFromEachSource) {
  test::TempDir dir;
  std::ofstream(dir / kConfigFileName) << "website = https://file.example/\nsupport-email = file@example.org\n";
  // The website comes from the file, the push id from the command line and the opener from a
  // variable. The support address is in both file and environment, and the environment wins.
  const auto parse = Parse({"--data-dir", dir.Path().string(), "--push-app-id", "0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9"},
                           {{"BRISK_SUPPORT_EMAIL", "env@example.org"}, {"BRISK_URL_OPENER", "simulated"}});
  EXPECT_TRUE(parse.errors.empty()) << ::testing::PrintToString(parse.errors);
  // The trailing slash is dropped here just as it is for the server address.
  EXPECT_EQ(parse.config.websiteUrl, "https://file.example");
  EXPECT_EQ(parse.config.supportEmail, "env@example.org");
  EXPECT_EQ(parse.config.pushAppId, "0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9");
  EXPECT_TRUE(parse.config.simulatedUrlOpener);
  const auto defaults = Parse({"--data-dir", "/d"}, {});
  EXPECT_EQ(defaults.config.websiteUrl, kDefaultWebsiteUrl);
  EXPECT_EQ(defaults.config.supportEmail, kDefaultSupportEmail);
  EXPECT_EQ(defaults.config.pushAppId, kDefaultPushAppId);
  EXPECT_FALSE(defaults.config.simulatedUrlOpener);
}

TEST(PlatformConfig, StepCounterIsTheDeviceUnlessSetFromAnySource) {
  test::TempDir dir;
  // This parse runs before the config file is written, so it shows the default.
  EXPECT_EQ(Parse({"--data-dir", dir.Path().string()}, {}).config.stepCounter, StepCounterMode::Device);
  std::ofstream(dir / kConfigFileName) << "step-counter = none\nwalker-pace = 0\n";
  const auto fromFile = Parse({"--data-dir", dir.Path().string()}, {});
  EXPECT_EQ(fromFile.config.stepCounter, StepCounterMode::None);
  // Zero is a valid pace, while the table of bad values above rejects -5.
  EXPECT_EQ(fromFile.config.walkerPace, 0.0);
  // All three sources now disagree on both settings, and the command line wins.
  const auto fromArgs = Parse({"--data-dir", dir.Path().string(), "--step-counter", "simulated", "--walker-pace=90"},
                              {{"BRISK_STEP_COUNTER", "device"}, {"BRISK_WALKER_PACE", "120"}});
  EXPECT_EQ(fromArgs.config.stepCounter, StepCounterMode::Simulated);
  EXPECT_EQ(fromArgs.config.walkerPace, 90.0);
}

TEST(PlatformConfig, TheAdsGameIdIsTheDefaultUnlessSetFromAnySource) {
  test::TempDir dir;
  EXPECT_EQ(Parse({"--data-dir", dir.Path().string()}, {}).config.adsGameId, kDefaultAdsGameId);
  std::ofstream(dir / kConfigFileName) << "ads-game-id = 1111111\n";
  // The file, the variable and the argument are added one at a time, and each new source overrides
  // those before it: 1111111, then 2222222, then 3333333.
  EXPECT_EQ(Parse({"--data-dir", dir.Path().string()}, {}).config.adsGameId, "1111111");
  EXPECT_EQ(Parse({"--data-dir", dir.Path().string()}, {{"BRISK_ADS_GAME_ID", "2222222"}}).config.adsGameId,
            "2222222");
  EXPECT_EQ(Parse({"--data-dir", dir.Path().string(), "--ads-game-id", "3333333"}, {{"BRISK_ADS_GAME_ID", "2222222"}})
                .config.adsGameId,
            "3333333");
}

TEST(PlatformConfig, HelpNamesEveryOptionAndVariable) {
  const std::string help = PlatformConfigHelp();
  // A new option or variable has to be added to this list by hand; the test cannot notice one that
  // is missing here.
  for (const char* name : {"--data-dir", "--server", "--reachability", "--apple-sign-in", "--step-counter",
                           "--walker-pace", "--coming-soon", "--website", "--support-email", "--push-app-id",
                           "--url-opener", "--ads-game-id", "BRISK_DATA_DIR", "BRISK_SERVER_URL", "BRISK_REACHABILITY",
                           "BRISK_APPLE_SIGN_IN", "BRISK_STEP_COUNTER", "BRISK_WALKER_PACE", "BRISK_COMING_SOON",
                           "BRISK_WEBSITE_URL", "BRISK_SUPPORT_EMAIL", "BRISK_PUSH_APP_ID", "BRISK_URL_OPENER", "BRISK_ADS_GAME_ID",
                           kConfigFileName}) {
    const test::TableCase row(name);
    EXPECT_NE(help.find(name), std::string::npos);
  }
}

}  // namespace
}  // namespace brisk::platform
