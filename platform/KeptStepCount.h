#pragma once
// The step count the step-counter service keeps across runs, as a phone's own counter keeps its
// count when an app closes. It lives in one human-readable file ("kept 1250"), rewritten
// atomically on a thread of its own whenever the count changes, so that a frame never waits on
// the disk and a crash loses at most the steps of the write under way. Without a file the count
// lasts as long as the object.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/detail/BackgroundFileWriter.h"

namespace brisk::platform {

class Logger;

class KeptStepCount {
 public:
  // In memory only.
  KeptStepCount() = default;
  // Reads the count from `file` (missing: 0; an empty path: in memory only). A file that cannot be read counts 0, is kept as
  // "<file>.broken" and is reported to `log`, which may be null and must outlive the count.
  KeptStepCount(std::filesystem::path file, Logger* log);
  // Waits until the last count is written.
  ~KeptStepCount();
  KeptStepCount(const KeptStepCount&) = delete;
  KeptStepCount& operator=(const KeptStepCount&) = delete;

  std::int64_t Steps() const { return steps_; }
  // Sets the count and, when it changed, hands the file's new content to the writer. Main loop.
  void Set(std::int64_t steps);

 private:
  void ReportFailedWrite();

  std::int64_t steps_ = 0;
  Logger* log_ = nullptr;
  std::optional<detail::BackgroundFileWriter> writer_;
};

}  // namespace brisk::platform
