#pragma once
// Scripted sessions: a plain text file of steps that drives the app without a person, for QA,
// CI and end-to-end tests. One step a line; "#" starts a comment; blank lines are skipped.
//
//   open SCREEN                 load a screen at once
//   press TARGET                press a control (through the normal pointer path)
//   type TARGET TEXT...         replace the text of an input with TEXT (the rest of the line)
//   type-file TARGET FILE       run frames until FILE holds a line, then type that first line
//                               (what another program hands the run, such as a mailed code)
//   frames N                    run N frames
//   seconds S                   run frames until S seconds of app (scaled) time have passed
//   wait-shown TARGET           run frames until the object is shown
//   wait-hidden TARGET          run frames until the object is hidden or gone
//   wait-text TARGET TEXT...    run frames until the object's label or input shows TEXT
//   wait-log TEXT...            run frames until the log has a line containing TEXT
//   wait-screen SCREEN          run frames until SCREEN is the current screen
//   expect-screen SCREEN        fail unless SCREEN is the current screen
//   expect-text TARGET TEXT...  fail unless the object shows TEXT now
//   timeout S                   real-time limit in seconds for each later wait (default 20)
//   dump FILE                   write the object tree as JSON
//   screenshot NAME             write NAME.png into the screenshot folder
//   capture NAME                the same for a frame in motion, without the layout check
//   walk N                      the simulated walker walks N steps (a run with a simulated step
//                               counter only)
//   quit                        end the session with success
//
// TARGET is an object name, a path "Parent/Child", and may end in "#N" to pick the N-th match
// (0-based) where several objects share the name.
//
// "${NAME}" anywhere in a line stands for the variable NAME (for a run, the environment), so that
// one script can register a new player on every run.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brisk::app::session {

enum class StepKind {
  Open, Press, Type, TypeFile, Frames, Seconds, WaitShown, WaitHidden, WaitText, WaitLog, WaitScreen,
  ExpectScreen, ExpectText, Timeout, Dump, Screenshot, Capture, Walk, Scroll, Quit,
};

struct Target {
  std::string path;  // "Name" or "Parent/Child"
  int index = 0;     // which of several matches
};

struct Step {
  StepKind kind = StepKind::Quit;
  int line = 0;         // line number in the script, for messages
  Target target;        // Press, Type, WaitShown, WaitHidden, WaitText, ExpectText, Scroll
  std::string text;     // screen name, typed or awaited text, file name (TypeFile's too)
  double number = 0.0;  // Frames, Seconds, Timeout, Walk; Scroll's wheel notches (down when positive)
};

struct ParseResult {
  std::vector<Step> steps;
  std::string error;  // empty on success; otherwise "line N: ..." for the first bad line
};

// The value of a script variable, or nullopt when it is not set.
using ScriptVariables = std::function<std::optional<std::string>(std::string_view name)>;

// Parses a whole script, replacing each "${NAME}" by its value; a bad line or a variable that is
// not set stops the parse with a message naming its line.
ParseResult ParseSessionScript(std::string_view script, const ScriptVariables& variables = {});

// Splits "Name#2" into the path and index; nullopt for a bad index.
std::optional<Target> ParseTarget(std::string_view text);

// The step's verb as written in scripts, for messages.
std::string_view StepVerb(StepKind kind);

}  // namespace brisk::app::session
