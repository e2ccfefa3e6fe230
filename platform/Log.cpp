/*
 * Turns arbitrary text into one printable line and hands it to the sinks. Logger::Write escapes
 * the line once, before it takes the lock, so the sinks share the same finished text and the lock
 * covers just the sink list and the sinks' own writing. Since that lock is held during the calls,
 * a sink must not log to the same logger from its Write.
 */
#include "platform/Log.h"

#include <algorithm>
#include <cstdio>

#include "protocol/Utf8.h"

namespace brisk::platform {
namespace {

// Characters that move the cursor, recolour a terminal, break the line or reorder what follows.
bool NeedsEscape(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069);
}

void AppendEscape(std::string& out, char32_t c) {
  switch (c) {
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    default: break;
  }
  char escape[12];
  if (c < 0x80) {
    std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(c));
  } else {
    std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
  }
  out += escape;
}

}  // namespace

std::string LogSafeLine(std::string_view line) {
  std::string out;
  out.reserve(std::min(line.size(), kMaxLogLineBytes) + 16);
  std::size_t at = 0;
  while (at < line.size() && out.size() < kMaxLogLineBytes) {
    const std::size_t start = at;
    const auto c = protocol::NextCodePoint(line, at);
    if (!c) {
      char escape[8];
      // Escapes a single byte and steps over it, so the loop still advances on malformed input and
      // decoding resumes at the very next byte.
      std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(static_cast<unsigned char>(line[at])));
      out += escape;
      ++at;
    } else if (NeedsEscape(*c)) {
      AppendEscape(out, *c);
    } else {
      out.append(line.substr(start, at - start));
    }
  }
  // Counts input bytes, not escaped ones: 3000 plain ASCII letters stop the loop at 2048 and end
  // in " [952 more bytes cut]".
  if (at < line.size()) out += " [" + std::to_string(line.size() - at) + " more bytes cut]";
  return out;
}

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Log: return "Log";
    case LogLevel::Warning: return "Warning";
    case LogLevel::Error: return "Error";
  }
  return "Log";
}

void Logger::AddSink(std::shared_ptr<LogSink> sink) {
  std::lock_guard lock(mutex_);
  sinks_.push_back(std::move(sink));
}

void Logger::Write(LogLevel level, std::string_view line) {
  const std::string safe = LogSafeLine(line);
  std::lock_guard lock(mutex_);
  for (const auto& sink : sinks_) sink->Write(level, safe);
}

}  // namespace brisk::platform
