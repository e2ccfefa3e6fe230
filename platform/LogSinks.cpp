/*
 * Turns log lines into text for a stream or keeps them as entries in memory. The stream sinks
 * share one formatter and take no lock, relying on the logger to call them one at a time. The
 * memory sink locks for itself, because readers may ask for its lines while a logger on another
 * thread is still adding some.
 */
#include "platform/LogSinks.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace brisk::platform {

std::string FormatLogLine(LogLevel level, std::string_view line) {
  std::string out;
  if (level != LogLevel::Log) {
    out += LogLevelName(level);
    out += ": ";
  }
  out += line;
  out += '\n';
  return out;
}

void StderrLogSink::Write(LogLevel level, std::string_view line) {
  const std::string text = FormatLogLine(level, line);
  std::fwrite(text.data(), 1, text.size(), stderr);
}

std::shared_ptr<FileLogSink> FileLogSink::Open(const std::filesystem::path& path, std::string& errorText) {
  // "a" keeps the lines of earlier runs, and "e" sets close-on-exec so that a program the app
  // starts does not inherit the open log file.
  std::FILE* file = std::fopen(path.c_str(), "ae");
  if (file == nullptr) {
    errorText = "Cannot open the log file " + path.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  return std::shared_ptr<FileLogSink>(new FileLogSink(file));
}

FileLogSink::~FileLogSink() { std::fclose(file_); }

void FileLogSink::Write(LogLevel level, std::string_view line) {
  const std::string text = FormatLogLine(level, line);
  std::fwrite(text.data(), 1, text.size(), file_);
  std::fflush(file_);
}

void MemoryLogSink::Write(LogLevel level, std::string_view line) {
  std::lock_guard lock(mutex_);
  // A cap of 0 keeps nothing. Without this test the size would equal the cap on an empty deque,
  // and pop_front on that is undefined.
  if (maxEntries_ == 0) return;
  if (entries_.size() == maxEntries_) entries_.pop_front();
  entries_.push_back({level, std::string(line)});
}

bool MemoryLogSink::HasLine(std::string_view line) const {
  std::lock_guard lock(mutex_);
  return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.line == line; });
}

bool MemoryLogSink::Contains(std::string_view text) const {
  std::lock_guard lock(mutex_);
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const LogEntry& e) { return e.line.find(text) != std::string::npos; });
}

std::vector<LogEntry> MemoryLogSink::Entries() const {
  std::lock_guard lock(mutex_);
  return {entries_.begin(), entries_.end()};
}

std::vector<std::string> MemoryLogSink::Lines() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> lines;
  lines.reserve(entries_.size());
  for (const LogEntry& entry : entries_) lines.push_back(entry.line);
  return lines;
}

void MemoryLogSink::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace brisk::platform
