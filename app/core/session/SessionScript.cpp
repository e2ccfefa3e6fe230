/*
 * Turns script text into a list of Step values and stops at the first bad line. Each line that is
 * neither blank nor a comment has its variables expanded and its first word looked up in kVerbs,
 * whose row tells ReadOperands what must follow. ExpandVariables and ReadOperands return an error
 * text, empty for success, and ParseSessionScript adds the line number. Steps read before an error
 * stay in the result, so a caller has to look at the error first. StepVerb reads the same table
 * backwards, from kind to word.
 */
#include "app/core/session/SessionScript.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>

namespace brisk::app::session {
namespace {

enum class Operands { None, Text, TargetOnly, TargetText, TargetNumber, Number };

struct Verb {
  std::string_view word;
  StepKind kind;
  Operands operands;
};

// Each kind has one row, which keeps StepVerb unambiguous. A new StepKind needs a row here, or
// scripts cannot name it and StepVerb gives "?".
constexpr std::array kVerbs = {
    Verb{"open", StepKind::Open, Operands::Text},
    Verb{"press", StepKind::Press, Operands::TargetOnly},
    Verb{"type", StepKind::Type, Operands::TargetText},
    Verb{"type-file", StepKind::TypeFile, Operands::TargetText},
    Verb{"frames", StepKind::Frames, Operands::Number},
    Verb{"seconds", StepKind::Seconds, Operands::Number},
    Verb{"wait-shown", StepKind::WaitShown, Operands::TargetOnly},
    Verb{"wait-hidden", StepKind::WaitHidden, Operands::TargetOnly},
    Verb{"wait-text", StepKind::WaitText, Operands::TargetText},
    Verb{"wait-log", StepKind::WaitLog, Operands::Text},
    Verb{"wait-screen", StepKind::WaitScreen, Operands::Text},
    Verb{"expect-screen", StepKind::ExpectScreen, Operands::Text},
    Verb{"expect-text", StepKind::ExpectText, Operands::TargetText},
    Verb{"timeout", StepKind::Timeout, Operands::Number},
    Verb{"dump", StepKind::Dump, Operands::Text},
    Verb{"screenshot", StepKind::Screenshot, Operands::Text},
    Verb{"capture", StepKind::Capture, Operands::Text},
    Verb{"walk", StepKind::Walk, Operands::Number},
    Verb{"scroll", StepKind::Scroll, Operands::TargetNumber},
    Verb{"quit", StepKind::Quit, Operands::None},
};

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // The carriage return is dropped only at the end, which lets files with CRLF line ends parse the
  // same.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

// Splits off the first word; the rest keeps its inner spaces.
std::pair<std::string_view, std::string_view> FirstWord(std::string_view text) {
  text = Trim(text);
  const auto space = text.find_first_of(" \t");
  if (space == std::string_view::npos) return {text, {}};
  return {text.substr(0, space), Trim(text.substr(space + 1))};
}

std::optional<double> ParseNumber(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end test refuses trailing text such as "5s", and the finite test is needed because
  // from_chars also accepts "inf" and "nan".
  if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value) || value < 0) {
    return std::nullopt;
  }
  return value;
}

// Fills the step's operands from the text after the verb; returns an error text or empty.
std::string ReadOperands(const Verb& verb, std::string_view rest, Step& step) {
  switch (verb.operands) {
    case Operands::None:
      return rest.empty() ? "" : "\"" + std::string(verb.word) + "\" takes nothing after it";
    case Operands::Text:
      step.text = rest;
      return rest.empty() ? "\"" + std::string(verb.word) + "\" needs a value" : "";
    case Operands::Number: {
      const auto number = ParseNumber(rest);
      if (!number) return "\"" + std::string(verb.word) + "\" needs a number of 0 or more, got \"" + std::string(rest) + "\"";
      step.number = *number;
      return "";
    }
    case Operands::TargetOnly:
    case Operands::TargetText:
    case Operands::TargetNumber: {
      const auto [targetText, text] = FirstWord(rest);
      const auto target = ParseTarget(targetText);
      if (!target) return "\"" + std::string(verb.word) + "\" needs an object name, got \"" + std::string(targetText) + "\"";
      step.target = *target;
      if (verb.operands == Operands::TargetOnly && !text.empty()) {
        return "\"" + std::string(verb.word) + "\" takes only an object name";
      }
      // The text may be empty here, so "type Name" alone clears the input and "expect-text Name"
      // asks for an empty text.
      step.text = text;
      if (verb.operands != Operands::TargetNumber) return "";
      // ParseNumber refuses negatives, so a leading minus is taken off and put back: "List -3"
      // parses 3 and stores -3. "--3" still fails, because the rest is itself negative.
      const bool up = text.starts_with('-');
      const auto number = ParseNumber(up ? text.substr(1) : text);
      if (!number) return "\"" + std::string(verb.word) + "\" needs an object name and a number, got \"" + std::string(rest) + "\"";
      step.number = up ? -*number : *number;
      step.text.clear();
      return "";
    }
  }
  return "";
}

// Replaces every "${NAME}" in `line`; an error text names the first variable that is not set.
std::string ExpandVariables(std::string_view line, const ScriptVariables& variables, std::string& expanded) {
  expanded.clear();
  // Inserted values are not searched again, so a "${" inside one stays as it is. For "a${N}b" open
  // is 1 and close is 4, which makes the name 4 - 1 - 2 = 1 character long; with N set to 7 the
  // result is "a7b".
  for (auto open = line.find("${"); open != std::string_view::npos; open = line.find("${")) {
    const auto close = line.find('}', open + 2);
    if (close == std::string_view::npos) return "\"${\" without its closing \"}\"";
    const auto name = line.substr(open + 2, close - open - 2);
    std::optional<std::string> value = variables ? variables(name) : std::nullopt;
    if (!value) return "the variable ${" + std::string(name) + "} is not set";
    expanded.append(line.substr(0, open));
    expanded.append(*value);
    line.remove_prefix(close + 1);
  }
  expanded.append(line);
  return "";
}

}  // namespace

std::optional<Target> ParseTarget(std::string_view text) {
  if (text.empty()) return std::nullopt;
  Target target;
  // The last "#" splits, so "A#1#2" gives path "A#1" and index 2.
  const auto hash = text.rfind('#');
  if (hash == std::string_view::npos) {
    target.path = text;
    return target;
  }
  const auto indexText = text.substr(hash + 1);
  const auto [end, error] = std::from_chars(indexText.data(), indexText.data() + indexText.size(), target.index);
  // Refuses "#2" (no path), "Row#" (no index), "Row#2x" (trailing text), "Row#-1" and an index too
  // large for int.
  if (hash == 0 || indexText.empty() || error != std::errc{} || end != indexText.data() + indexText.size() ||
      target.index < 0) {
    return std::nullopt;
  }
  target.path = text.substr(0, hash);
  return target;
}

std::string_view StepVerb(StepKind kind) {
  for (const auto& verb : kVerbs) {
    if (verb.kind == kind) return verb.word;
  }
  return "?";
}

ParseResult ParseSessionScript(std::string_view script, const ScriptVariables& variables) {
  ParseResult result;
  int lineNumber = 0;
  std::string expanded;
  while (!script.empty()) {
    // Counted before blank lines and comments are skipped, so messages give the line's real place
    // in the script.
    ++lineNumber;
    const auto newline = script.find('\n');
    const auto rawLine = Trim(script.substr(0, newline));
    script = newline == std::string_view::npos ? std::string_view{} : script.substr(newline + 1);
    // Tested before expansion, so an unset variable in a comment does no harm. Only a "#" at the
    // start makes a comment; later ones belong to the step.
    if (rawLine.empty() || rawLine.front() == '#') continue;
    if (auto problem = ExpandVariables(rawLine, variables, expanded); !problem.empty()) {
      result.error = "line " + std::to_string(lineNumber) + ": " + problem;
      return result;
    }
    // This view, and the word and rest cut from it, point into expanded, which the next line
    // overwrites. ReadOperands copies what it keeps into the step's own strings, so finished steps
    // stay valid.
    const std::string_view line = expanded;

    const auto [word, rest] = FirstWord(line);
    const Verb* verb = nullptr;
    for (const auto& candidate : kVerbs) {
      if (candidate.word == word) verb = &candidate;
    }
    if (verb == nullptr) {
      result.error = "line " + std::to_string(lineNumber) + ": unknown step \"" + std::string(word) + "\"";
      return result;
    }
    Step step;
    step.kind = verb->kind;
    step.line = lineNumber;
    if (auto problem = ReadOperands(*verb, rest, step); !problem.empty()) {
      result.error = "line " + std::to_string(lineNumber) + ": " + problem;
      return result;
    }
    result.steps.push_back(std::move(step));
  }
  return result;
}

}  // namespace brisk::app::session
