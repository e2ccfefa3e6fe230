#pragma once
// Names the row of a table of cases that a failure comes from. Declare one first thing in the
// body of the loop over the rows:
//
//   for (const Case& c : cases) {
//     const test::TableCase row(c.label);
//     EXPECT_EQ(...);
//   }
//
// Every failure in its scope then carries a line "case: <inputs>", each input printed as
// GoogleTest prints values (texts quoted and escaped, so spaces and line breaks show).

#include <gtest/gtest.h>

#include <source_location>
#include <string>

namespace brisk::test {

template <class... Inputs>
class TableCase {
 public:
  // `inputs` name the row: its label, or the inputs themselves when the row has no label.
  [[nodiscard]] explicit TableCase(const Inputs&... inputs,
                                   std::source_location where = std::source_location::current())
      : trace_(where.file_name(), static_cast<int>(where.line()), Describe(inputs...)) {}

 private:
  static std::string Describe(const Inputs&... inputs) {
    std::string text = "case:";
    const char* separator = " ";
    ((text += separator, text += ::testing::PrintToString(inputs), separator = ", "), ...);
    return text;
  }

  ::testing::ScopedTrace trace_;
};

template <class... Inputs>
TableCase(const Inputs&...) -> TableCase<Inputs...>;

}  // namespace brisk::test
