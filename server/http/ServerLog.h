#pragma once
// The server's log file: one access line per request (time, peer, method, path, status, bytes,
// microseconds) and problem lines. Request bodies, query strings and form values never reach it.
// Thread-safe; lines are buffered and flushed at least once a second and on close.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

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

  // `text` fit for one log line: printable ASCII kept, everything else as \xNN, cut at `max`.
  static std::string Escape(std::string_view text, std::size_t max = 200);

 private:
  explicit ServerLog(std::FILE* file) : file_(file) {}
  void WriteLine(const std::string& line);

  std::mutex mutex_;
  std::FILE* file_;
  std::chrono::steady_clock::time_point lastFlush_ = std::chrono::steady_clock::now();
};

}  // namespace brisk::server
