// The log writes what servers and files send it as plain, bounded lines: nothing reaches the log
// file or the terminal that moves the cursor, recolours it, breaks the line or is not UTF-8.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Log.h"
#include "platform/LogSinks.h"
#include "support/TableCase.h"

namespace brisk::platform {
namespace {

TEST(LogTest, LinesAreEscapedAndCutBeforeAnySinkSeesThem) {
  struct Case {
    const char* what;
    std::string line;
    std::string written;
  };
  const Case cases[] = {
      {"plain text", "Checking New Content", "Checking New Content"},
      {"UTF-8 letters and emoji", "Zo\xC3\xAB \xF0\x9F\x9A\xB2 \xCE\xB1", "Zo\xC3\xAB \xF0\x9F\x9A\xB2 \xCE\xB1"},
      {"a terminal escape", "Error\x1B[2J\x1B]0;owned\x07", "Error\\x1B[2J\\x1B]0;owned\\x07"},
      {"line breaks", "one\r\ntwo\tthree", "one\\r\\ntwo\\tthree"},
      {"DEL and a C1 control", "a\x7F" "b\xC2\x9B" "c", "a\\x7Fb\\u009Bc"},
      {"direction controls", "Ann\xE2\x80\xAE" "gpj\xE2\x81\xA6", "Ann\\u202Egpj\\u2066"},
      {"a line separator", "a\xE2\x80\xA8" "b", "a\\u2028b"},
      {"bytes that are not UTF-8", "caf\xE9 \xC0\xAF \xED\xA0\x80", "caf\\xE9 \\xC0\\xAF \\xED\\xA0\\x80"},
  };
  Logger log;
  auto sink = std::make_shared<MemoryLogSink>();
  log.AddSink(sink);
  for (const auto& c : cases) {
    const test::TableCase row(c.what);
    log.Log(c.line);
    EXPECT_EQ(sink->Lines().back(), c.written);
  }

  log.Warning(std::string(1'570'000, 'x'));
  const std::string cut = sink->Lines().back();
  EXPECT_LE(cut.size(), kMaxLogLineBytes + 40);
  EXPECT_TRUE(cut.ends_with(" [" + std::to_string(1'570'000 - kMaxLogLineBytes) + " more bytes cut]")) << cut.substr(2040);
  std::string escapes;
  for (std::size_t i = 0; i < kMaxLogLineBytes / 4; ++i) escapes += "\\x1B";
  EXPECT_EQ(LogSafeLine(std::string(10'000, '\x1B')), escapes + " [9488 more bytes cut]")
      << "escapes count towards the bound";
}

}  // namespace
}  // namespace brisk::platform
