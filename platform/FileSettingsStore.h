#pragma once
// The settings store of a real run: one human-readable file, rewritten atomically when something
// changed since the last Flush. The app flushes at the end of every frame, so the changes of one
// frame cost one write. The write runs on a thread of the store's own: the frame only formats the
// file and hands it over, and a crash loses at most the changes whose write had not ended, a
// millisecond or so (the file on disk is always a whole earlier version).
//
// File format, one value per line, keys in byte order:
//   text UserID=42
//   int AutoLogin=1
// In keys and values "\\", "\n", "\r" and other control bytes are escaped ("\\", "\n", "\r", "\xHH");
// in keys "=" is written "\=". Lines starting with "#" and empty lines are comments.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/SettingsStore.h"
#include "platform/SettingsValues.h"
#include "platform/detail/BackgroundFileWriter.h"

namespace brisk::platform {

class Logger;

class FileSettingsStore final : public SettingsStore {
 public:
  struct OpenResult {
    std::unique_ptr<FileSettingsStore> store;  // null only when the file exists and cannot be read
    std::string errorText;                     // why the store is null
    // Lines of the file that could not be read; they were skipped, and the original file was kept
    // next to it as "<file>.broken" so that nothing is lost.
    std::vector<std::string> warnings;
  };

  // Reads `path` (a missing file is an empty store). `logger`, when given, receives a warning for
  // each failed write and must outlive the store.
  static OpenResult Open(const std::filesystem::path& path, Logger* logger = nullptr);

  std::string GetText(std::string_view key) const override;
  int GetInt(std::string_view key) const override;
  void SetText(std::string_view key, std::string_view value) override;
  void SetInt(std::string_view key, int value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  // Hands every change since the last Flush to the writer, and reports (in the log) a write that
  // failed since then.
  void Flush() override;
  // Flushes what is left and waits until it is written.
  ~FileSettingsStore() override;

  // Returns once every write handed over so far has ended.
  void WaitUntilWritten();
  // Waits as WaitUntilWritten, then: empty after a successful write; otherwise why the last write
  // failed (the values stay in memory and the next change writes the file again).
  const std::string& LastWriteError();
  const std::filesystem::path& Path() const { return path_; }

 private:
  FileSettingsStore(std::filesystem::path path, SettingsMap values, Logger* logger);
  void Store(std::string_view key, SettingsValue value);
  void TakeWriteOutcome();

  std::filesystem::path path_;
  SettingsMap values_;
  Logger* logger_;
  std::string lastWriteError_;
  bool dirty_ = false;  // changed since the file was last handed to the writer
  detail::BackgroundFileWriter writer_;
};

}  // namespace brisk::platform
