/*
 * Builds each log line in full, then appends it to a buffered file under one mutex. A background
 * thread flushes that buffer when something was written since the last flush. Without a file there
 * is no such thread, access lines are dropped and problems go to standard error alone.
 */
#include "server/http/ServerLog.h"

#include <ctime>

namespace brisk::server {
namespace {

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

constexpr auto kFlushInterval = std::chrono::seconds(1);

std::FILE* OpenForAppending(const std::filesystem::path& file) { return std::fopen(file.c_str(), "a"); }

}  // namespace

Result<std::unique_ptr<ServerLog>> ServerLog::Open(const std::filesystem::path& file) {
  if (file.empty()) return std::unique_ptr<ServerLog>(new ServerLog(file, nullptr));
  std::FILE* handle = OpenForAppending(file);
  if (!handle) return Error{"cannot open the log file " + file.string()};
  return std::unique_ptr<ServerLog>(new ServerLog(file, handle));
}

ServerLog::ServerLog(std::filesystem::path path, std::FILE* file) : path_(std::move(path)), file_(file) {
  if (file_) flusher_ = std::thread([this] { FlushEverySecond(); });
}

ServerLog::~ServerLog() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex, so the flusher cannot miss it between testing closing_ and starting to
    // wait. The join must come before fclose, because the flusher uses file_.
    closing_ = true;
  }
  closingSignal_.notify_one();
  if (flusher_.joinable()) flusher_.join();
  if (file_) std::fclose(file_);
}

// A line stays in the buffer at most a second, however quiet the server is after it.
void ServerLog::FlushEverySecond() {
  std::unique_lock lock(mutex_);
  while (!closing_) {
    // The wait releases the mutex, so writers go on meanwhile. An early wake-up does no harm: it
    // only flushes sooner.
    closingSignal_.wait_for(lock, kFlushInterval);
    if (unflushed_) {
      std::fflush(file_);
      unflushed_ = false;
    }
  }
}

Status ServerLog::Reopen() {
  if (path_.empty()) return Done{};
  // The new file is opened before the old one is closed, so a failure leaves file_ as it was.
  std::FILE* fresh = OpenForAppending(path_);
  if (!fresh) return Error{"cannot open the log file " + path_.string() + " again; still writing to the old one"};
  std::lock_guard lock(mutex_);
  // Closing writes out what is still buffered, so those lines end in the old file and nothing is
  // left to flush.
  std::fclose(file_);
  file_ = fresh;
  unflushed_ = false;
  return Done{};
}

std::string ServerLog::Escape(std::string_view text, std::size_t max) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (const char ch : text.substr(0, max)) {
    const auto c = static_cast<unsigned char>(ch);
    // A space is escaped too, since spaces separate the fields of a line: "a b" becomes "a\x20b".
    // Escaping the quote keeps a quoted path whole, and escaping the backslash keeps a literal
    // "\x20" distinct from an escaped space.
    if (c >= 0x21 && c < 0x7F && c != '\\' && c != '"') {
      out += ch;
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  // `max` counts input bytes; the output can reach four times that, plus the dots.
  if (text.size() > max) out += "...";
  return out;
}

void ServerLog::Access(std::string_view peer, std::string_view method, std::string_view path, unsigned status,
                       std::size_t bytes, std::chrono::microseconds took) {
  if (!file_) return;
  std::string line = UtcStamp();
  line += ' ';
  line += Escape(peer, 64);
  line += ' ';
  line += Escape(method, 16);
  line += " \"";
  line += Escape(path);
  line += "\" ";
  line += std::to_string(status);
  line += ' ';
  line += std::to_string(bytes);
  line += ' ';
  line += std::to_string(took.count());
  line += "us\n";
  WriteLine(line);
}

void ServerLog::Problem(std::string_view text) {
  const std::string line = UtcStamp() + " problem: " + Escape(text, 1000) + "\n";
  // Standard error gets the line first, and also when there is no log file.
  std::fputs(line.c_str(), stderr);
  WriteLine(line);
}

void ServerLog::WriteLine(const std::string& line) {
  if (!file_) return;
  std::lock_guard lock(mutex_);
  std::fwrite(line.data(), 1, line.size(), file_);
  unflushed_ = true;
}

void ServerLog::Flush() {
  std::lock_guard lock(mutex_);
  if (file_) std::fflush(file_);
  unflushed_ = false;
}

}  // namespace brisk::server
