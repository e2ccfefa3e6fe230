#pragma once
// The log's sinks: standard error, a file in the data directory, and a memory sink that tests and
// scripted sessions read back.

#include <cstdio>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Log.h"

namespace brisk::platform {

// A line as a sink formats it for people: the text as it stands at Log level, "Warning: " or
// "Error: " in front of it at the other levels.
std::string FormatLogLine(LogLevel level, std::string_view line);

// Writes each line to standard error.
class StderrLogSink final : public LogSink {
 public:
  void Write(LogLevel level, std::string_view line) override;
};

// Appends each line to a file, flushed line by line so that a crash keeps what was written.
class FileLogSink final : public LogSink {
 public:
  // Opens `path` for appending; nullptr with `errorText` set when it cannot be opened.
  static std::shared_ptr<FileLogSink> Open(const std::filesystem::path& path, std::string& errorText);
  ~FileLogSink() override;
  FileLogSink(const FileLogSink&) = delete;
  FileLogSink& operator=(const FileLogSink&) = delete;

  void Write(LogLevel level, std::string_view line) override;

 private:
  explicit FileLogSink(std::FILE* file) : file_(file) {}
  std::FILE* file_;
};

struct LogEntry {
  LogLevel level = LogLevel::Log;
  std::string line;
};

// Keeps every line in memory (up to a cap, oldest dropped first) so that a test or a scripted
// session can ask whether a line was written. Safe to read from any thread.
class MemoryLogSink final : public LogSink {
 public:
  explicit MemoryLogSink(std::size_t maxEntries = 100000) : maxEntries_(maxEntries) {}

  void Write(LogLevel level, std::string_view line) override;

  // True when a line equal to `line` was written (at any level).
  bool HasLine(std::string_view line) const;
  // True when some line contains `text`.
  bool Contains(std::string_view text) const;
  // A copy of the kept lines, oldest first.
  std::vector<LogEntry> Entries() const;
  // The texts of the kept lines, oldest first.
  std::vector<std::string> Lines() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::size_t maxEntries_;
  std::deque<LogEntry> entries_;
};

}  // namespace brisk::platform
