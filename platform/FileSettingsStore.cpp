/*
 * Keeps all settings in memory and saves them as one whole file through a background writer. Open
 * parses the file into the map; the setters change the map and mark it dirty; Flush formats the
 * map and hands the text over without waiting. The result of a write comes back later, when Flush
 * or WaitUntilWritten collects it, and a remembered failure makes Store accept even an unchanged
 * value as a reason to write.
 */
#include "platform/FileSettingsStore.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/Log.h"
#include "platform/detail/SettingsFileFormat.h"

namespace brisk::platform {
namespace {

struct ReadResult {
  bool ok = true;
  std::string text;
};

ReadResult ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {false, {}};
  std::ostringstream content;
  // Inserting an empty buffer sets the fail bit on `content`, which is not tested, so an empty
  // file reads as ok with empty text.
  content << in.rdbuf();
  if (in.bad()) return {false, {}};
  return {true, std::move(content).str()};
}

// Keeps the file as it was before skipped lines vanish from it on the next write.
void KeepBrokenCopy(const std::filesystem::path& path, std::vector<std::string>& warnings) {
  std::filesystem::path copy = path;
  // Appended to the whole name, so "settings.txt" is kept as "settings.txt.broken", replacing an
  // earlier copy.
  copy += ".broken";
  std::error_code error;
  std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing, error);
  if (error) {
    warnings.push_back("Cannot keep a copy of " + path.string() + ": " + error.message());
  } else {
    warnings.push_back("The settings file as it was is kept in " + copy.string());
  }
}

}  // namespace

FileSettingsStore::OpenResult FileSettingsStore::Open(const std::filesystem::path& path, Logger* logger) {
  OpenResult result;
  std::error_code error;
  SettingsMap values;
  // A missing file gives false with no error and leads to an empty store; false with an error
  // means the look-up itself failed, and no store is made.
  if (std::filesystem::exists(path, error)) {
    const ReadResult file = ReadWholeFile(path);
    if (!file.ok) {
      result.errorText = "Cannot read the settings file " + path.string();
      return result;
    }
    detail::ParsedSettingsFile parsed = detail::ParseSettingsFile(file.text);
    values = std::move(parsed.values);
    for (std::string& bad : parsed.badLines) {
      result.warnings.push_back("Skipped in " + path.string() + ", " + bad);
    }
    // Done before the store exists, so no write can have replaced the original yet.
    if (!parsed.badLines.empty()) KeepBrokenCopy(path, result.warnings);
  } else if (error) {
    result.errorText = "Cannot look for the settings file " + path.string() + ": " + error.message();
    return result;
  }
  // The constructor is private, which std::make_unique could not reach.
  result.store.reset(new FileSettingsStore(path, std::move(values), logger));
  return result;
}

FileSettingsStore::FileSettingsStore(std::filesystem::path path, SettingsMap values, Logger* logger)
    : path_(std::move(path)), values_(std::move(values)), logger_(logger), writer_(path_) {}

FileSettingsStore::~FileSettingsStore() {
  Flush();
  WaitUntilWritten();
}

void FileSettingsStore::Flush() {
  // Collected before the dirty check, so a failed write is logged even when nothing has changed
  // since.
  TakeWriteOutcome();
  if (!dirty_) return;
  writer_.Write(detail::FormatSettingsFile(values_));
  // After a failure the next change writes again (not every Flush: a failing disk is not retried,
  // nor warned about, once a frame).
  dirty_ = false;
}

void FileSettingsStore::WaitUntilWritten() {
  writer_.WaitUntilWritten();
  TakeWriteOutcome();
}

const std::string& FileSettingsStore::LastWriteError() {
  WaitUntilWritten();
  return lastWriteError_;
}

std::string FileSettingsStore::GetText(std::string_view key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return {};
  // A value stored as a number yields the same empty text as a missing key; HasKey tells the two
  // apart.
  const auto* text = std::get_if<std::string>(&it->second);
  return text ? *text : std::string();
}

int FileSettingsStore::GetInt(std::string_view key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return 0;
  const auto* number = std::get_if<int>(&it->second);
  return number ? *number : 0;
}

void FileSettingsStore::SetText(std::string_view key, std::string_view value) {
  Store(key, SettingsValue(std::string(value)));
}

void FileSettingsStore::SetInt(std::string_view key, int value) { Store(key, SettingsValue(value)); }

bool FileSettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void FileSettingsStore::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  // Deleting an absent key leaves the store unmarked and costs no write.
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

// The type is part of the comparison, so storing the text "1" over the number 1 is a change.
void FileSettingsStore::Store(std::string_view key, SettingsValue value) {
  const auto it = values_.find(key);
  if (it != values_.end()) {
    // An unchanged value costs no disk write, unless the last write failed and the file is behind.
    if (it->second == value && lastWriteError_.empty()) return;
    it->second = std::move(value);
  } else {
    values_.emplace(std::string(key), std::move(value));
  }
  dirty_ = true;
}

void FileSettingsStore::TakeWriteOutcome() {
  std::optional<std::string> outcome = writer_.TakeOutcome();
  // No outcome means no news and keeps the last error; an empty one means success and clears it.
  if (!outcome) return;
  lastWriteError_ = std::move(*outcome);
  if (!lastWriteError_.empty() && logger_ != nullptr) {
    logger_->Warning("Settings not saved: " + lastWriteError_);
  }
}

}  // namespace brisk::platform
