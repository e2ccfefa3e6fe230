#pragma once
// Plays a parsed session script against the live application: each step drives the engine's
// frames and input as a person would, and the first failed step ends the session with a message
// that says what was expected and what was found.
//
// How the steps behave (see SessionScript.h for the language):
// - press and type first wait (up to the timeout) until the target is shown, interactable and the
//   topmost control at its centre (a fade or overlay in front of it counts as covering it), then
//   click its centre through the engine's input queue and run one frame so the click lands.
//   type empties the input, then types the text through the keyboard path.
// - wait-* run frames until their condition holds; each is limited by the real-time timeout.
//   seconds also is, so app time that stands still (time scale 0) fails instead of hanging.
// - A target's text is the text of its Label, or of its TextInput, or else of the first Label
//   below it (a button's caption).
// - screenshot writes NAME.png into the screenshot folder; a headless run, or a run without a
//   folder, cannot take one: the step says so on the progress stream and the session goes on.
//   Before it, the screen's layout is checked at each of the options' text scales (every label's
//   text inside its rectangle, clear of other text and no smaller than the floor, no control
//   covered; engine/LayoutCheck.h); a problem fails the step, naming the objects. capture takes a
//   frame of something entering, falling or flying: what is half-way there is not a layout.
// - dump writes the JSON object tree to FILE (relative to the working directory).
// - The session ends with success at "quit", at the end of the script, or when the app is asked to
//   close (window closed).

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/core/session/SessionScript.h"
#include "engine/Application.h"
#include "platform/LogSinks.h"

namespace brisk::app::session {

struct SessionOptions {
  // Where screenshot steps write; empty: screenshots are skipped with a note.
  std::filesystem::path screenshotDirectory;
  // The captured log lines that wait-log reads; null makes wait-log fail. Not owned.
  const platform::MemoryLogSink* log = nullptr;
  // Where notes (screenshots written or skipped) go; null keeps quiet. Not owned.
  std::ostream* progress = nullptr;
  // Walks the simulated walker N steps for "walk"; returns empty text, or why it cannot. Unset
  // makes walk fail.
  std::function<std::string(int steps)> walk;
  // Real-time limit of each wait until a "timeout" step changes it.
  double defaultTimeoutSeconds = 20.0;
  // The text scales each screenshot step checks the layout at (empty: no check), and the floor
  // for text at the built size (canvas units).
  std::vector<float> layoutTextScales;
  float minFontSize = 0.0f;
};

struct SessionResult {
  bool passed = true;
  int failedLine = 0;   // the script line of the failed step; 0 when passed
  std::string message;  // "line N: <verb> ...: expected ..., found ..." when failed
  std::vector<std::filesystem::path> screenshots;  // written, in order
  int ExitCode() const { return passed ? 0 : 1; }
};

class SessionRunner {
 public:
  // `app` must outlive the runner.
  SessionRunner(engine::Application& app, SessionOptions options);

  // Plays `steps` in order; returns at the first failure, at quit, or at the end.
  SessionResult Run(const std::vector<Step>& steps);

 private:
  // Each returns an empty text on success, or what was expected and what was found.
  std::string RunStep(const Step& step, bool& quit);
  std::string Press(const Step& step, bool typeText);
  // Waits for the step's file to hold a line, then types it into the step's target.
  std::string TypeFile(const Step& step);
  std::string Scroll(const Step& step);
  std::string WaitFor(const std::function<bool()>& condition, const std::function<std::string()>& found);
  std::string Screenshot(const std::string& name, bool checkLayout = true);
  std::string CheckLayout() const;

  engine::GameObject* Resolve(const Target& target) const;
  std::string Describe(const Target& target) const;
  std::string TextOf(const engine::GameObject& object) const;
  std::string CoveredBy(engine::GameObject& object) const;

  engine::Application& app_;
  SessionOptions options_;
  double timeoutSeconds_;
  SessionResult result_;
};

// "Parent/Child#N" as scripts write it.
std::string FormatTarget(const Target& target);

}  // namespace brisk::app::session
