// The entry rules for texts: e-mail addresses, totals and end dates.

#include <gtest/gtest.h>

#include "server/domain/Clock.h"
#include "server/domain/EndDate.h"
#include "server/domain/TextRules.h"
#include "support/TableCase.h"

namespace brisk::server {
namespace {

// Runs tables of texts through the functions that check e-mail addresses, totals, end dates and
// time zones, with no server or store involved. A refused total comes back as an empty optional,
// while the date and zone functions return a text that is empty only when they find no problem.
TEST(TextRulesTest, EmailAddresses) {
  const std::pair<const char*, bool> cases[] = {
      {"ann@example.com", true},     {"o'brien+x@mail.example.co.uk", true}, {"a.b@c.de", true},
      {"", false},                   {"@example.com", false},                {"ann@", false},
      {"ann@example", false},        {"ann@@example.com", false},           {"ann@.example.com", false},
      {"ann@example.com.", false},   {"an n@example.com", false},           {".ann@example.com", false},
      {"ann..b@example.com", false}, {"a|b@example.com", false},            {"ann@exa;mple.com", false},
      {"Email:x@example.com", false},
  };
  for (const auto& [email, valid] : cases) {
    const test::TableCase row(email);
    EXPECT_EQ(IsEmailAddress(email), valid);
  }
  // Surrounding spaces and letter case do not count, so differently typed forms of one address
  // share a key.
  EXPECT_EQ(EmailKey("  Ann@Example.COM "), "ann@example.com");
}

TEST(TextRulesTest, Totals) {
  // {} stands for a refusal. The upper limit is the largest signed 32-bit number although the
  // result has 64 bits; leading zeros pass, but signs, spaces and exponents do not. The long row
  // of nines must be refused and not wrap round.
  const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
      {"0", 0},          {"42", 42},         {"007", 7},           {"2147483647", 2147483647},
      {"2147483648", {}}, {"-1", {}},         {"", {}},             {"+1", {}},
      {"1e3", {}},       {" 1", {}},         {"99999999999999999999999", {}},
  };
  for (const auto& [text, value] : cases) {
    const test::TableCase row(text);
    EXPECT_EQ(ParseTotal(text), value);
  }
}

TEST(TextRulesTest, EndDates) {
  // 2028 is a leap year and 2030 is not, so 29 February passes in one and fails in the other.
  const std::pair<const char*, bool> cases[] = {
      {"2030-01-31-18-00-00", true},  {"2028-02-29-23-59-59", true},  {"2030-02-29-00-00-00", false},
      {"2030-04-31-00-00-00", false}, {"2030-00-10-00-00-00", false}, {"2030-01-01-00-60-00", false},
      {"2030-01-01 00:00:00", false}, {"2030-01-01-00-00", false},    {"2030-01-01-00-00-00-00", false},
      {"abcd-01-01-00-00-00", false},
  };
  for (const auto& [text, valid] : cases) {
    const test::TableCase row(text);
    EXPECT_EQ(EndDateProblem(text).empty(), valid);
  }
}

TEST(TextRulesTest, UnknownTimeZonesAreRefused) {
  // /etc/localtime often exists and holds real zone data, so it has to be refused for being a path
  // and not for failing to load.
  for (const char* zone : {"Mars/Base", "../../etc/passwd", "/etc/localtime"}) {
    const test::TableCase row(zone);
    EXPECT_NE(UseTimeZone(zone), "");
  }
}

}  // namespace
}  // namespace brisk::server
