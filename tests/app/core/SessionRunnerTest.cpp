// A scripted session end to end over the real screens, and the messages of failed steps.

#include <fstream>
#include <sstream>
#include <vector>

#include "app/core/PlaceholderScreen.h"
#include "app/core/ScreenNames.h"
#include "app/core/session/SessionRunner.h"
#include "app/core/session/SessionScript.h"
#include "support/TableCase.h"
#include "support/app/AppHarness.h"

namespace brisk::app::session {
namespace {

// An app on the start screen, with a screen of this test's own so that the tour does not depend
// on how feature screens look.
class SessionApp : public test::AppHarness {
 public:
  // EXPECT_TRUE rather than ASSERT_TRUE, because a fatal assertion returns from its function and
  // cannot be used in a constructor. No frame has run when this ends, so the screen's start fade
  // still lies over the buttons when a session begins.
  SessionApp() {
    RegisterScreen("Placeholder", [](AppContext& ctx) { BuildPlaceholderScreen(ctx, "Placeholder"); });
    EXPECT_TRUE(App().LoadScreen(screens::LandingScreen));
  }

  // Parses and plays one script on this app. A parse error is reported together with the script
  // but does not stop the run, since a function that returns a value cannot use ASSERT. The runner
  // is given the harness's log, which the wait-log steps search.
  SessionResult Play(const std::string& script) {
    ParseResult parsed = ParseSessionScript(script);
    EXPECT_EQ(parsed.error, "") << script;
    SessionOptions options;
    options.log = &Log();
    SessionRunner runner(App(), options);
    return runner.Run(parsed.steps);
  }
};

TEST(SessionRunnerTest, PlaysATourOfTheScreens) {
  SessionApp session;
  const std::filesystem::path tree = session.DataDirectory() / "tree.json";
  const std::filesystem::path handedOver = session.DataDirectory() / "email.txt";
  // Two lines, so that the expect-text after type-file also shows that just the first one is
  // typed.
  std::ofstream(handedOver) << "walker@example.com\nsecond line\n";
  // Written before the session starts: wait-log has to accept a line that is already there, and to
  // match on a part of it.
  session.Platform().log->Log("Checking New Content");
  // The last step names a screen that does not exist, so the session can pass only if quit ends
  // the run before it.
  const SessionResult result = session.Play(
      "timeout 5\n"
      "wait-screen LandingScreen\n"
      "expect-text LoginButton Login\n"
      "wait-log New Content\n"
      "press RegisterButton\n"
      "wait-screen Register\n"
      "type-file EmailInput " + handedOver.string() + "\n"
      "expect-text EmailInput walker@example.com\n"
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
  // The screenshot step neither fails the session nor records a picture here.
  EXPECT_TRUE(result.screenshots.empty());
  // LandingScreen was opened again before the dump, so its RegisterButton has to be in the tree.
  std::ifstream in(tree);
  std::stringstream json;
  json << in.rdbuf();
  EXPECT_NE(json.str().find("RegisterButton"), std::string::npos);
  EXPECT_TRUE(session.App().QuitRequested());
}

TEST(SessionRunnerTest, FailedStepsSayWhatWasExpectedAndFound) {
  const struct {
    std::string script;
    bool freezeTime;       // time scale 0 before the session starts
    // Counted with the timeout line that is put before each script: the script's own first line is
    // 2, and a wait-screen after "frames 2" is 3.
    int line;
    std::string message;   // a part of the failure message
  } cases[] = {
      {"expect-screen Login\n", false, 2, "expected screen \"Login\", found \"LandingScreen\""},
      {"frames 2\nwait-screen Login\n", false, 3, "found \"LandingScreen\" after 0.3 s"},
      {"press NoSuchButton\n", false, 2,
       "expected \"NoSuchButton\" to press, found it does not exist on screen \"LandingScreen\""},
      {"press RegisterButton#2\n", false, 2, "only 1 shown objects match \"RegisterButton\""},
      {"expect-text LoginButton Sign in\n", false, 2, "expected \"LoginButton\" to show \"Sign in\", found \"Login\""},
      {"type LoginButton hello\n", false, 2, "to be a text input, found no input on it"},
      {"wait-log Never written\n", false, 2, "expected a log line containing \"Never written\", found none"},
      {"type-file LoginButton /no/such/file\n", false, 2, "expected a line in \"/no/such/file\", found none"},
      {"press RegisterButton\n", true, 2, "covered by \"FadePanel\""},
      {"seconds 1\n", true, 2, "(time scale 0)"},
      {"open NoSuchScreen\n", false, 2, "found no such screen"},
      {"walk 10\n", false, 2, "expected a simulated step counter to walk, found none"},
      {"scroll NoSuchList 2\n", false, 2, "expected \"NoSuchList\" to scroll, found it does not exist"},
  };
  for (const auto& failure : cases) {
    const test::TableCase row(failure.script, failure.freezeTime);
    // A new app for each row, so that a frozen time scale or a pressed button does not reach the
    // next one.
    SessionApp session;
    // With scaled time stopped the start fade never lifts, so FadePanel still covers
    // RegisterButton, and "seconds 1" can never pass.
    if (failure.freezeTime) session.App().GetTime().SetTimeScale(0.0f);
    // The short timeout keeps rows that wait for something impossible quick, and it is the 0.3 s
    // quoted in the wait-screen message.
    const SessionResult result = session.Play("timeout 0.3\n" + failure.script);
    EXPECT_FALSE(result.passed);
    EXPECT_EQ(result.ExitCode(), 1);
    EXPECT_EQ(result.failedLine, failure.line) << result.message;
    EXPECT_NE(result.message.find(failure.message), std::string::npos) << "message: " << result.message;
  }
}

// A walk goes to the run's walker, whose answer (empty, or why it cannot) decides the step.
TEST(SessionRunnerTest, WalkHandsItsStepsToTheWalker) {
  SessionApp session;
  // Run without Play, which sets no walker and would fail on the first walk, as the "walk 10" row
  // above does.
  ParseResult parsed = ParseSessionScript("walk 1250\nwalk 3\n");
  ASSERT_EQ(parsed.error, "");
  std::vector<int> walked;
  SessionOptions options;
  options.walk = [&walked](int steps) -> std::string {
    walked.push_back(steps);
    // The size is read after the push: 1 for the walk of 1250, which succeeds, and 2 for the walk
    // of 3, which is refused.
    return walked.size() == 2 ? "the walker has stopped" : "";
  };
  SessionRunner runner(session.App(), options);
  const SessionResult result = runner.Run(parsed.steps);
  EXPECT_EQ(walked, (std::vector<int>{1250, 3}));
  EXPECT_EQ(result.failedLine, 2);
  EXPECT_NE(result.message.find("the walker has stopped"), std::string::npos) << result.message;
}

}  // namespace
}  // namespace brisk::app::session
