/*
 * Checks the reading of 32-bit totals from text, where ParseTotal turns unreadable text into 0 and
 * ParseDecimal reports it as no value, and that written totals read back unchanged.
 */
#include <gtest/gtest.h>

#include "app/core/Totals.h"
#include "support/TableCase.h"

namespace brisk::app {
namespace {

// The whole text has to be a number: "12abc" gives 0, not 12. One past either limit also gives 0
// and neither wraps nor stops at the limit.
TEST(ParseTotal, ReadsSigned32BitDecimalsAndCountsEverythingElseAsZero) {
  const std::pair<const char*, std::int32_t> cases[] = {
      {"12", 12},          {"0", 0},           {"-3", -3},       {"+7", 7},
      {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
      {"2147483648", 0},   {"-2147483649", 0}, {"", 0},          {"abc", 0},
      {"12abc", 0},        {" 12", 0},         {"1.5", 0},       {"+-5", 0},
      {"+", 0},            {"-", 0},
  };
  for (const auto& [text, expected] : cases) {
    const test::TableCase row(text);
    EXPECT_EQ(ParseTotal(text), expected);
  }
}

TEST(ParseDecimal, TellsZeroFromNoNumber) {
  EXPECT_EQ(ParseDecimal("0"), 0);
  EXPECT_EQ(ParseDecimal("41"), 41);
  for (const char* text : {"", "8x", "2147483648", " 1", "+"}) EXPECT_EQ(ParseDecimal(text), std::nullopt) << text;
}

TEST(FormatTotal, WritesWhatParseTotalReads) {
  // INT32_MIN matters because its magnitude does not fit a positive int32.
  for (const std::int32_t value : {0, 1, -1, 10, INT32_MAX, INT32_MIN}) {
    const test::TableCase row(value);
    EXPECT_EQ(ParseTotal(FormatTotal(value)), value);
  }
}

}  // namespace
}  // namespace brisk::app
