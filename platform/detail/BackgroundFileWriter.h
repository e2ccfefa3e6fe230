#pragma once
// Replaces one file atomically on a thread of its own, so that whoever hands over its content never
// waits on the disk (a replace with its two fsyncs costs from half a millisecond to several under
// load). Each hand-over is the file's whole new content: one handed over while an earlier one is
// being written replaces any that has not started, since only the newest matters, and the file on
// disk is always one whole version.

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace brisk::platform::detail {

class BackgroundFileWriter {
 public:
  explicit BackgroundFileWriter(std::filesystem::path path);
  BackgroundFileWriter(const BackgroundFileWriter&) = delete;
  BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;
  // Writes what is still pending, then ends the thread.
  ~BackgroundFileWriter();

  // Hands over the file's new content; returns at once.
  void Write(std::string content);
  // Returns once every content handed over so far is written, or failed.
  void WaitUntilWritten();
  // The outcome of the newest write that ended since the last call: empty text when it succeeded,
  // otherwise why it failed; nothing when none ended.
  std::optional<std::string> TakeOutcome();

 private:
  void WriteUntilStopped();

  const std::filesystem::path path_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<std::string> pending_;  // the newest content not yet started
  bool writing_ = false;
  bool stopping_ = false;
  std::optional<std::string> outcome_;
  std::thread thread_;  // last: it starts once every other member is ready
};

}  // namespace brisk::platform::detail
