#pragma once
// The server's log file: one access line per request (time, peer, method, path, status, bytes,
// microseconds) and problem lines. Request bodies, query strings and form values never reach it.
// Thread-safe; lines are buffered and flushed within a second by a thread of the log's own (so a
// SIGKILL loses at most the last second) and on close. Reopen() starts a new file under the same
// name, for log rotation (SIGHUP).

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "server/Result.h"

namespace brisk::server {

class ServerLog {
 public:
  // Appends to `file`; an empty path gives a log that writes problems to standard error only.
  static Result<std::unique_ptr<ServerLog>> Open(const std::filesystem::path& file);
  ~ServerLog();

  void Access(std::string_view peer, std::string_view method, std::string_view path, unsigned status,
              std::size_t bytes, std::chrono::microseconds took);
  // A fault worth an operator's look; also written to standard error.
  void Problem(std::string_view text);
  void Flush();
  // Closes the file and opens it again by its path, so that a file renamed by log rotation is
  // left complete and new lines go to a new one. When the path cannot be opened the old file is
  // kept and the error answered.
  Status Reopen();

  // `text` fit for one log line: printable ASCII kept, everything else as \xNN, cut at `max`.
  static std::string Escape(std::string_view text, std::size_t max = 200);

 private:
  ServerLog(std::filesystem::path path, std::FILE* file);
  void WriteLine(const std::string& line);
  void FlushEverySecond();

  const std::filesystem::path path_;
  std::mutex mutex_;
  std::FILE* file_;
  bool unflushed_ = false;  // lines written since the last flush
  bool closing_ = false;
  std::condition_variable closingSignal_;
  std::thread flusher_;  // only with a file
};

}  // namespace brisk::server
