/*
 * Plays parsed steps in order against a running application and reports the first one that fails.
 * Run hands each step to RunStep, where an empty string means success and other text says what was
 * expected and what was found; Run then puts the script line and verb in front. Steps that wait
 * pass a condition and a message builder to WaitFor, which runs frames until the condition holds,
 * the app is asked to quit or the real-time limit passes. Targets become objects through Resolve,
 * while Describe and CoveredBy supply the reason when one cannot be used.
 */
#include "app/core/session/SessionRunner.h"

#include <chrono>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>
#include <utility>

#include "engine/Label.h"
#include "engine/LayoutCheck.h"
#include "engine/Selectable.h"
#include "engine/TextInput.h"

namespace brisk::app::session {

namespace {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Climbs from the hit object through its parents, so a hit on a button's caption counts as a hit
// on the button. A null hit skips the loop and gives false.
bool IsSelfOrBelow(const engine::GameObject* hit, const engine::GameObject& object) {
  for (; hit != nullptr; hit = hit->Parent()) {
    if (hit == &object) return true;
  }
  return false;
}

// Finds `path` among every live object, shown or hidden, for messages about hidden objects.
const engine::GameObject* FindIncludingHidden(const engine::Application& app, std::string_view path) {
  for (engine::GameObject* root : app.Roots()) {
    if (path == root->Name()) return root;
    if (engine::GameObject* found = root->FindChild(path, true)) return found;
  }
  return nullptr;
}

}  // namespace

std::string FormatTarget(const Target& target) {
  return target.index == 0 ? target.path : target.path + "#" + std::to_string(target.index);
}

SessionRunner::SessionRunner(engine::Application& app, SessionOptions options)
    : app_(app), options_(std::move(options)), timeoutSeconds_(options_.defaultTimeoutSeconds) {}

SessionResult SessionRunner::Run(const std::vector<Step>& steps) {
  // The result and any limit set by a timeout step are reset here, so neither carries over from an
  // earlier run of the same runner.
  result_ = {};
  timeoutSeconds_ = options_.defaultTimeoutSeconds;
  for (const Step& step : steps) {
    bool quit = false;
    std::string failure = RunStep(step, quit);
    if (!failure.empty()) {
      result_.passed = false;
      result_.failedLine = step.line;
      result_.message = "line " + std::to_string(step.line) + ": " + std::string(StepVerb(step.kind)) + ": " + failure;
      return result_;
    }
    // A close request seen here skips the remaining steps and leaves the result as passed. One
    // that cuts a wait short before its condition holds has already come back as a failure from
    // WaitFor.
    if (quit || app_.QuitRequested()) break;
  }
  if (app_.QuitRequested()) app_.RunFrame();  // lets the quit finish: OnApplicationQuit, then clean-up
  return result_;
}

std::string SessionRunner::RunStep(const Step& step, bool& quit) {
  switch (step.kind) {
    case StepKind::Open:
      if (!app_.HasScreen(step.text)) return "expected a screen named " + Quoted(step.text) + ", found no such screen";
      app_.LoadScreen(step.text);
      return {};
    case StepKind::Press:
      return Press(step, false);
    case StepKind::Type:
      return Press(step, true);
    case StepKind::TypeFile:
      return TypeFile(step);
    case StepKind::Frames:
      // The fraction is cut off, so 2.9 runs two frames. No real-time limit applies here; only a
      // quit request ends the loop early.
      for (std::int64_t i = 0; i < static_cast<std::int64_t>(step.number) && !app_.QuitRequested(); ++i) app_.RunFrame();
      return {};
    case StepKind::Seconds: {
      // The goal is in app time, while WaitFor limits real time. The message gets the start back
      // as until minus the number: started at 12 with 5 to wait, until is 17, and at 14 it reports
      // 14 - (17 - 5) = 2 s of 5 s.
      const double until = app_.GetTime().TimeSinceStart() + step.number;
      return WaitFor([&] { return app_.GetTime().TimeSinceStart() >= until; },
                     [&] {
                       std::ostringstream found;
                       found << "app time advanced only " << (app_.GetTime().TimeSinceStart() - (until - step.number))
                             << " s of " << step.number << " s (time scale " << app_.GetTime().TimeScale() << ")";
                       return found.str();
                     });
    }
    case StepKind::WaitShown:
      return WaitFor([&] { return Resolve(step.target) != nullptr; },
                     [&] { return "expected " + Quoted(FormatTarget(step.target)) + " shown, found it " + Describe(step.target); });
    case StepKind::WaitHidden:
      // Any null from Resolve counts as hidden, so a name that matches nothing passes too, as does
      // an index past the last match.
      return WaitFor([&] { return Resolve(step.target) == nullptr; },
                     [&] { return "expected " + Quoted(FormatTarget(step.target)) + " hidden, found it still shown"; });
    case StepKind::WaitText:
    case StepKind::ExpectText: {
      auto holds = [&] {
        const engine::GameObject* object = Resolve(step.target);
        return object != nullptr && TextOf(*object) == step.text;
      };
      auto found = [&] {
        const engine::GameObject* object = Resolve(step.target);
        if (object == nullptr) return "expected " + Quoted(FormatTarget(step.target)) + " to show " + Quoted(step.text) + ", found it " + Describe(step.target);
        return "expected " + Quoted(FormatTarget(step.target)) + " to show " + Quoted(step.text) + ", found " + Quoted(TextOf(*object));
      };
      if (step.kind == StepKind::ExpectText) return holds() ? std::string() : found();
      return WaitFor(holds, found);
    }
    case StepKind::WaitLog:
      if (options_.log == nullptr) return "expected a log line containing " + Quoted(step.text) + ", found no captured log";
      return WaitFor([&] { return options_.log->Contains(step.text); },
                     [&] { return "expected a log line containing " + Quoted(step.text) + ", found none"; });
    case StepKind::WaitScreen:
    case StepKind::ExpectScreen: {
      auto holds = [&] { return app_.CurrentScreen() == step.text; };
      auto found = [&] { return "expected screen " + Quoted(step.text) + ", found " + Quoted(app_.CurrentScreen()); };
      if (step.kind == StepKind::ExpectScreen) return holds() ? std::string() : found();
      return WaitFor(holds, found);
    }
    case StepKind::Timeout:
      timeoutSeconds_ = step.number;
      return {};
    case StepKind::Dump: {
      std::ofstream out(step.text, std::ios::binary | std::ios::trunc);
      out << app_.DumpTree() << '\n';
      // Closing flushes the buffer, so a write error that shows up only then still sets the
      // failure state tested next.
      out.close();
      if (!out) return "expected to write the object tree to " + Quoted(step.text) + ", found the file could not be written";
      if (options_.progress != nullptr) *options_.progress << "session: object tree written to " << step.text << '\n';
      return {};
    }
    case StepKind::Screenshot:
      return Screenshot(step.text);
    case StepKind::Capture:
      return Screenshot(step.text, false);
    case StepKind::Walk:
      if (!options_.walk) return "expected a simulated step counter to walk, found none";
      return options_.walk(static_cast<int>(step.number));
    case StepKind::Scroll:
      return Scroll(step);
    case StepKind::Quit:
      quit = true;
      app_.Quit();
      return {};
  }
  return {};
}

std::string SessionRunner::Press(const Step& step, bool typeText) {
  // Shared by the two lambdas: the condition stores why the last check failed and the message
  // reads it. CoveredBy never returns the text "not shown", so it can mark a target that Resolve
  // did not find.
  std::string blocker;
  const std::string failure = WaitFor(
      [&] {
        engine::GameObject* object = Resolve(step.target);
        blocker = object == nullptr ? "not shown" : CoveredBy(*object);
        return blocker.empty();
      },
      [&] {
        const std::string name = Quoted(FormatTarget(step.target));
        if (blocker == "not shown") return "expected " + name + " to press, found it " + Describe(step.target);
        return "expected " + name + " to take the press, found " + blocker;
      });
  if (!failure.empty()) return failure;

  // Not null here: WaitFor succeeds only after its last call of the condition resolved the target,
  // and no frame has run since.
  engine::GameObject& object = *Resolve(step.target);
  engine::Input& input = app_.GetInput();
  if (!typeText) {
    input.Press(object);
    app_.RunFrame();
    return {};
  }
  auto* field = object.GetComponent<engine::TextInput>();
  if (field == nullptr) return "expected " + Quoted(FormatTarget(step.target)) + " to be a text input, found no input on it";
  field->SetText({});
  input.TypeInto(object, step.text);
  app_.RunFrame();
  if (field->Text() != step.text) {
    return "expected " + Quoted(FormatTarget(step.target)) + " to hold " + Quoted(step.text) + " after typing, found " +
           Quoted(field->Text());
  }
  return {};
}

std::string SessionRunner::TypeFile(const Step& step) {
  Step typed = step;
  // Opens the file anew on each check, so it may appear during the wait. A missing file, an empty
  // file and an empty first line all leave the text empty and keep the wait going.
  auto firstLine = [&] {
    typed.text.clear();
    std::ifstream in(step.text);
    std::getline(in, typed.text);
    return !typed.text.empty();
  };
  const std::string failure =
      WaitFor(firstLine, [&] { return "expected a line in " + Quoted(step.text) + ", found none"; });
  if (!failure.empty()) return failure;
  // Starts a second wait with its own full limit, so with 20 s this step can take about 40 s in
  // all.
  return Press(typed, true);
}

std::string SessionRunner::WaitFor(const std::function<bool()>& condition, const std::function<std::string()>& found) {
  engine::RunLimits limits;
  limits.maxFrames = std::numeric_limits<std::int64_t>::max();
  limits.maxRealTime = std::chrono::milliseconds(static_cast<std::int64_t>(timeoutSeconds_ * 1000.0));
  // RunUntil also stops for a quit request, so the condition is asked again to tell which of the
  // two ended it. If both hold, the wait succeeds.
  if (app_.RunUntil([&] { return condition() || app_.QuitRequested(); }, limits) && condition()) return {};
  if (app_.QuitRequested()) return found() + " (the app was closed)";
  std::ostringstream limit;
  limit << " after " << timeoutSeconds_ << " s";
  return found() + limit.str();
}

std::string SessionRunner::Screenshot(const std::string& name, bool checkLayout) {
  // Comes before the headless and folder exits below, so a run that draws nothing still fails on
  // layout problems.
  if (checkLayout) {
    if (std::string problems = CheckLayout(); !problems.empty()) return problems;
  }
  auto note = [&](const std::string& line) {
    if (options_.progress != nullptr) *options_.progress << "session: " << line << '\n';
  };
  if (app_.IsHeadless()) {
    note("screenshot " + name + " skipped: a headless run draws nothing");
    return {};
  }
  if (options_.screenshotDirectory.empty()) {
    note("screenshot " + name + " skipped: no screenshot folder (--screenshots DIR)");
    return {};
  }
  const std::filesystem::path path = options_.screenshotDirectory / (name + ".png");
  std::string error;
  if (!app_.SaveScreenshot(path.string(), error)) {
    return "expected a screenshot at " + Quoted(path.string()) + ", found an error: " + error;
  }
  result_.screenshots.push_back(path);
  note("screenshot written to " + path.string());
  return {};
}

// The screen at each text scale the options name, and the player's own scale put back after.
std::string SessionRunner::CheckLayout() const {
  // Caps the list for each scale separately: with 11 problems at one scale, eight are listed,
  // followed by "and 3 more".
  constexpr std::size_t kShownProblems = 8;
  const float playerScale = app_.TextScale();
  std::string found;
  for (const float scale : options_.layoutTextScales) {
    app_.SetTextScale(scale);
    // Text too small as built is so at every scale: it is reported once, at the first.
    const float floor = scale == options_.layoutTextScales.front() ? options_.minFontSize : 0.0f;
    const std::vector<engine::LayoutProblem> problems = engine::CheckLayout(app_, {floor});
    for (std::size_t i = 0; i < problems.size() && i < kShownProblems; ++i) {
      found += "\n  at " + std::to_string(static_cast<int>(scale * 100.0f + 0.5f)) + "% text: " + problems[i].path +
               ": " + problems[i].what;
    }
    if (problems.size() > kShownProblems) found += "\n  and " + std::to_string(problems.size() - kShownProblems) + " more";
  }
  app_.SetTextScale(playerScale);
  if (found.empty()) return {};
  return "expected every text readable inside its rectangle and every control uncovered on screen " +
         Quoted(app_.CurrentScreen()) + ", found:" + found;
}

// Turns the wheel over the target's centre, as a player scrolls a list to reach what lies below.
std::string SessionRunner::Scroll(const Step& step) {
  // Unlike Press, this asks only that the target is shown; it may be covered or not interactable.
  const std::string failure = WaitFor([&] { return Resolve(step.target) != nullptr; }, [&] {
    return "expected " + Quoted(FormatTarget(step.target)) + " to scroll, found it " + Describe(step.target);
  });
  if (!failure.empty()) return failure;
  app_.GetInput().PushWheel(Resolve(step.target)->WorldRect().Centre(), static_cast<float>(step.number));
  app_.RunFrame();
  return {};
}

// Index 0 takes what Find returns; other indices count into FindAll, so with three matches "#2" is
// the last and "#3" gives null. A negative index becomes a huge unsigned value and also gives
// null.
engine::GameObject* SessionRunner::Resolve(const Target& target) const {
  if (target.index == 0) return app_.Find(target.path);
  const std::vector<engine::GameObject*> all = app_.FindAll(target.path);
  return static_cast<std::size_t>(target.index) < all.size() ? all[static_cast<std::size_t>(target.index)] : nullptr;
}

std::string SessionRunner::Describe(const Target& target) const {
  // An index that is too high gets a message of its own: "Row#5" with three shown rows says only 3
  // match. If none is shown, the path alone decides between hidden and nonexistent.
  if (target.index > 0) {
    const std::size_t shown = app_.FindAll(target.path).size();
    if (shown > 0) return "missing: only " + std::to_string(shown) + " shown objects match " + Quoted(target.path);
  }
  const std::string where = " on screen " + Quoted(app_.CurrentScreen());
  if (FindIncludingHidden(app_, target.path) != nullptr) return "hidden" + where;
  return "does not exist" + where;
}

std::string SessionRunner::TextOf(const engine::GameObject& object) const {
  // The order matters for an input with a label below it: its typed text is returned, not the
  // label's. An object with none of the three gives an empty text, which equals an empty expected
  // text.
  if (const auto* label = object.GetComponent<engine::Label>()) return label->Text();
  if (const auto* input = object.GetComponent<engine::TextInput>()) return input->Text();
  if (const auto* caption = object.GetComponentInChildren<engine::Label>()) return caption->Text();
  return {};
}

std::string SessionRunner::CoveredBy(engine::GameObject& object) const {
  // Tested before the hit test so that a disabled control is named as such. Objects without a
  // Selectable skip this and are judged by the hit test alone.
  if (const auto* control = object.GetComponent<engine::Selectable>(); control != nullptr && !control->IsInteractable()) {
    return Quoted(FormatTarget({object.Path(), 0})) + " not interactable";
  }
  const engine::Vec2 centre = object.WorldRect().Centre();
  const engine::GameObject* hit = app_.GetInput().HitTest(centre);
  if (IsSelfOrBelow(hit, object)) return {};
  if (hit == nullptr) return "nothing under its centre that takes the pointer";
  return "it covered by " + Quoted(hit->Path());
}

}  // namespace brisk::app::session
