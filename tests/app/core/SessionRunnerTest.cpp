// A scripted session end to end over the real screens, and the messages of failed steps.

#include <fstream>
#include <sstream>

#include "app/core/PlaceholderScreen.h"
#include "app/core/ScreenNames.h"
#include "app/core/session/SessionRunner.h"
#include "app/core/session/SessionScript.h"
#include "AppTestFixture.h"

namespace brisk::app::session {
namespace {

class SessionRunnerTest : public app::testing::AppTest {
 protected:
  void SetUp() override {
    // A screen of this test's own, so that the tour does not depend on how feature screens look.
    RegisterAppScreen(context, "Placeholder", [](AppContext& ctx) { BuildPlaceholderScreen(ctx, "Placeholder"); });
    ASSERT_TRUE(app.LoadScreen(screens::LandingScreen));
  }

  SessionResult Play(const std::string& script) {
    ParseResult parsed = ParseSessionScript(script);
    EXPECT_EQ(parsed.error, "") << script;
    SessionOptions options;
    options.log = fake.logLines;
    SessionRunner runner(app, options);
    return runner.Run(parsed.steps);
  }
};

TEST_F(SessionRunnerTest, PlaysATourOfTheScreens) {
  const std::filesystem::path tree = dataDirectory.Path() / "tree.json";
  fake.platform->log->Log("Checking New Content");
  const SessionResult result = Play(
      "timeout 5\n"
      "wait-screen LandingScreen\n"
      "expect-text LoginButton Login\n"
      "wait-log New Content\n"
      "press RegisterButton\n"
      "wait-screen Register\n"
      "open Placeholder\n"
      "expect-text Title Placeholder\n"
      "press BackButton\n"
      "wait-screen MainMenu\n"
      "open LandingScreen\n"
      "seconds 1\n"
      "screenshot headless-cannot\n"
      "dump " + tree.string() + "\n"
      "quit\n"
      "expect-screen NeverReached\n");
  EXPECT_TRUE(result.passed) << result.message;
  EXPECT_TRUE(result.screenshots.empty());
  std::ifstream in(tree);
  std::stringstream json;
  json << in.rdbuf();
  EXPECT_NE(json.str().find("RegisterButton"), std::string::npos);
  EXPECT_TRUE(app.QuitRequested());
}

struct FailureCase {
  std::string script;
  bool freezeTime;       // time scale 0 before the session starts
  int line;
  std::string message;   // a part of the failure message
};

class SessionFailureTest : public SessionRunnerTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SessionFailureTest, SaysWhatWasExpectedAndFound) {
  const FailureCase& failure = GetParam();
  if (failure.freezeTime) app.GetTime().SetTimeScale(0.0f);
  const SessionResult result = Play("timeout 0.3\n" + failure.script);
  EXPECT_FALSE(result.passed) << failure.script;
  EXPECT_EQ(result.ExitCode(), 1);
  EXPECT_EQ(result.failedLine, failure.line) << result.message;
  EXPECT_NE(result.message.find(failure.message), std::string::npos)
      << "script: " << failure.script << "\nmessage: " << result.message;
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SessionFailureTest,
    ::testing::Values(
        FailureCase{"expect-screen Login\n", false, 2, "expected screen \"Login\", found \"LandingScreen\""},
        FailureCase{"frames 2\nwait-screen Login\n", false, 3, "found \"LandingScreen\" after 0.3 s"},
        FailureCase{"press NoSuchButton\n", false, 2,
                    "expected \"NoSuchButton\" to press, found it does not exist on screen \"LandingScreen\""},
        FailureCase{"press RegisterButton#2\n", false, 2, "only 1 shown objects match \"RegisterButton\""},
        FailureCase{"expect-text LoginButton Sign in\n", false, 2,
                    "expected \"LoginButton\" to show \"Sign in\", found \"Login\""},
        FailureCase{"type LoginButton hello\n", false, 2, "to be a text input, found no input on it"},
        FailureCase{"wait-log Never written\n", false, 2, "expected a log line containing \"Never written\", found none"},
        FailureCase{"press RegisterButton\n", true, 2, "covered by \"FadePanel\""},
        FailureCase{"seconds 1\n", true, 2, "(time scale 0)"},
        FailureCase{"open NoSuchScreen\n", false, 2, "found no such screen"}));

}  // namespace
}  // namespace brisk::app::session
