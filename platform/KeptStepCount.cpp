/*
 * Reads one number from a text file when the object is made, then holds it in memory and passes
 * each changed value to a background writer. The writer exists only when a path was given, so an
 * empty writer_ marks the mode without a file. A failed write is reported late: Set asks for an
 * outcome before it hands over the next write, and the destructor waits and asks one last time.
 */
#include "platform/KeptStepCount.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/Log.h"

namespace brisk::platform {
namespace {

constexpr std::string_view kPrefix = "kept ";

// The count in the file's text, or nothing when the text is not one.
std::optional<std::int64_t> ParseCount(const std::string& text) {
  std::string_view rest(text);
  while (!rest.empty() && (rest.back() == '\n' || rest.back() == '\r')) rest.remove_suffix(1);
  if (!rest.starts_with(kPrefix)) return std::nullopt;
  rest.remove_prefix(kPrefix.size());
  std::int64_t steps = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), steps);
  // The whole rest must be one number that is not negative: "kept 12x" stops at the x and leaves
  // end short, a value beyond 64 bits sets error, and "kept -3" parses but fails the sign test.
  if (error != std::errc() || end != rest.data() + rest.size() || steps < 0) return std::nullopt;
  return steps;
}

}  // namespace

KeptStepCount::KeptStepCount(std::filesystem::path file, Logger* log) : log_(log) {
  if (file.empty()) return;
  std::error_code error;
  if (std::filesystem::exists(file, error)) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (const std::optional<std::int64_t> steps = ParseCount(text.str())) {
      steps_ = *steps;
    } else {
      std::filesystem::path broken = file;
      broken += ".broken";
      std::filesystem::copy_file(file, broken, std::filesystem::copy_options::overwrite_existing, error);
      if (log_ != nullptr) {
        log_->Warning("The kept step count in " + file.string() + " cannot be read; counting goes on from 0" +
                      (error ? "" : ", and the file as it was is kept in " + broken.string()));
      }
    }
  }
  // Made last, once the old file has been read and, if need be, copied; file is moved from here
  // and must not be used after this line.
  writer_.emplace(std::move(file));
}

KeptStepCount::~KeptStepCount() {
  if (!writer_) return;
  writer_->WaitUntilWritten();
  ReportFailedWrite();
}

void KeptStepCount::Set(std::int64_t steps) {
  if (steps == steps_) return;
  steps_ = steps;
  if (!writer_) return;
  ReportFailedWrite();
  writer_->Write(std::string(kPrefix) + std::to_string(steps_) + "\n");
}

void KeptStepCount::ReportFailedWrite() {
  const std::optional<std::string> outcome = writer_->TakeOutcome();
  if (outcome && !outcome->empty() && log_ != nullptr) log_->Warning("Steps not kept: " + *outcome);
}

}  // namespace brisk::platform
