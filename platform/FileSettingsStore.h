#pragma once
// The settings store of a real run: one human-readable file, rewritten atomically by Flush when
// something changed since the last one. The app flushes at the end of every frame, so the changes
// of one frame cost one write, and a crash in the middle of a frame loses at most that frame's
// changes (the file on disk is always a whole earlier version).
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
  void Flush() override;
  // Flushes what is left.
  ~FileSettingsStore() override;

  // Empty after a successful write; otherwise why the last write failed (the values stay in memory
  // and the next Flush writes the file again).
  const std::string& LastWriteError() const { return lastWriteError_; }
  const std::filesystem::path& Path() const { return path_; }

 private:
  FileSettingsStore(std::filesystem::path path, SettingsMap values, Logger* logger);
  void Store(std::string_view key, SettingsValue value);
  void WriteFile();

  std::filesystem::path path_;
  SettingsMap values_;
  Logger* logger_;
  std::string lastWriteError_;
  bool dirty_ = false;  // changed since the file was last written
};

}  // namespace brisk::platform
