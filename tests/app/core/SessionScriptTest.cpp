/*
 * Turns script text into steps and checks either the steps or the error text that comes back,
 * without building an app. A step's operands land in its target, text or number, depending on its
 * kind. Lines that hold no step still count, so a step's line number is its place in the script. A
 * bad line gives an error that names it, and variables are filled in through a lookup function
 * that the caller passes.
 */
#include <gtest/gtest.h>

#include "app/core/session/SessionScript.h"
#include "support/TableCase.h"

namespace brisk::app::session {
namespace {

// The script has twelve lines but gives ten steps: the comment and the blank line are skipped.
TEST(SessionScript, ParsesEveryStepWithItsOperands) {
  const auto result = ParseSessionScript(
      "# a tour\n"
      "open LandingScreen\n"
      "\n"
      "type RegisterForm/EmailInput  ann lee@example.com \n"
      "press Card#2\n"
      "frames 3\n"
      "seconds 1.5\n"
      "wait-text ErrorText Request Timeout Please Try Again\r\n"
      "timeout 5\n"
      "walk 1250\n"
      "scroll List/Rows -2.5\n"
      "quit\n");
  ASSERT_EQ(result.error, "");
  ASSERT_EQ(result.steps.size(), 10u);
  EXPECT_EQ(result.steps[0].kind, StepKind::Open);
  EXPECT_EQ(result.steps[0].text, "LandingScreen");
  EXPECT_EQ(result.steps[1].target.path, "RegisterForm/EmailInput");
  // The two spaces after the path and the one at the end are dropped, while the space inside the
  // text is kept.
  EXPECT_EQ(result.steps[1].text, "ann lee@example.com");
  EXPECT_EQ(result.steps[1].line, 4);
  EXPECT_EQ(result.steps[2].target.path, "Card");
  EXPECT_EQ(result.steps[2].target.index, 2);
  EXPECT_EQ(result.steps[3].number, 3);
  EXPECT_EQ(result.steps[4].number, 1.5);
  // The line ends in "\r\n", and the carriage return must not become part of the text, or it would
  // never match what a label shows.
  EXPECT_EQ(result.steps[5].text, "Request Timeout Please Try Again");
  EXPECT_EQ(result.steps[7].kind, StepKind::Walk);
  EXPECT_EQ(result.steps[7].number, 1250);
  EXPECT_EQ(result.steps[8].kind, StepKind::Scroll);
  EXPECT_EQ(result.steps[8].target.path, "List/Rows");
  EXPECT_EQ(result.steps[8].number, -2.5);
  EXPECT_EQ(result.steps[9].kind, StepKind::Quit);
}

TEST(SessionScript, NamesTheFirstBadLine) {
  // A number may be negative only where the step allows it: "seconds -1" is refused here, while
  // the test above scrolls by -2.5. Most rows have no final newline, so the last line has to be
  // parsed without one.
  const std::pair<const char*, const char*> cases[] = {
      {"open A\njump B\n", "line 2: unknown step \"jump\""},
      {"frames many", "line 1: \"frames\" needs a number of 0 or more, got \"many\""},
      {"seconds -1", "line 1: \"seconds\" needs a number of 0 or more, got \"-1\""},
      {"press", "line 1: \"press\" needs an object name, got \"\""},
      {"press Card#x", "line 1: \"press\" needs an object name, got \"Card#x\""},
      {"press A B", "line 1: \"press\" takes only an object name"},
      {"open", "line 1: \"open\" needs a value"},
      {"quit now", "line 1: \"quit\" takes nothing after it"},
      {"scroll List", "line 1: \"scroll\" needs an object name and a number, got \"List\""},
      {"scroll List far", "line 1: \"scroll\" needs an object name and a number, got \"List far\""},
  };
  for (const auto& [script, error] : cases) {
    const test::TableCase row(script);
    EXPECT_EQ(ParseSessionScript(script).error, error);
  }
}

TEST(SessionScript, ReplacesVariablesAndNamesOneThatIsNotSet) {
  // An empty optional means the variable is not set, which the parser reports as an error.
  const ScriptVariables variables = [](std::string_view name) -> std::optional<std::string> {
    if (name == "EMAIL") return "ann@example.com";
    return std::nullopt;
  };
  const auto result = ParseSessionScript("type EmailInput ${EMAIL}\nwait-text Hello ${EMAIL}!\n", variables);
  ASSERT_EQ(result.error, "");
  EXPECT_EQ(result.steps[0].text, "ann@example.com");
  // Only "${EMAIL}!" is left as text because "Hello" is taken as the object name; the "!" after
  // the closing brace stays.
  EXPECT_EQ(result.steps[1].text, "ann@example.com!");
  EXPECT_EQ(ParseSessionScript("open A\ntype X ${NAME}", variables).error, "line 2: the variable ${NAME} is not set");
  EXPECT_EQ(ParseSessionScript("type X ${EMAIL", variables).error, "line 1: \"${\" without its closing \"}\"");
}

}  // namespace
}  // namespace brisk::app::session
