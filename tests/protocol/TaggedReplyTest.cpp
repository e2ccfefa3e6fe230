/*
 * Checks the text layer under the reply records: looking up a value by its tag, splitting a list
 * into records, building such text and spotting values that would break it. In this format "|"
 * separates the pairs of a record and ";" ends the record.
 */
#include <gtest/gtest.h>

#include "protocol/TaggedReply.h"
#include "support/TableCase.h"

namespace brisk::protocol {
namespace {

// The key includes its colon, as GetDataValue expects it.
struct ValueCase {
  const char* reply;
  const char* key;
  const char* expected;
};

// A key that is not found and an empty value both give "", so callers cannot tell them apart by
// the result.
TEST(GetDataValue, FindsTheValueAfterTheFirstOccurrence) {
  const ValueCase cases[] = {
      {"Coins:12|Tickets:3", "Tickets:", "3"},
      {"Coins:12|Tickets:3", "Coins:", "12"},
      {"Name:Ann|Surname:Lee", "Surname:", "Lee"},
      {"Name:Ann|Surname:Lee", "Name:", "Ann"},
      {"UserID:7|Note:a:b c", "Note:", "a:b c"},  // the last pair runs to the end
      {"UserID:7|Name:", "Name:", ""},
      {"UserID:|Name:Ann", "UserID:", ""},        // empty value directly before "|"
      {"Coins:12", "Tickets:", ""},
      {"", "Coins:", ""},
      {"UserID:9|ID:4", "ID:", "9"},              // a tail of a longer key finds whichever stands first
      {"Winner: Ann 12 ", "Winner:", " Ann 12 "},  // nothing is trimmed
  };
  for (const auto& c : cases) {
    const test::TableCase row(c.reply, c.key);
    EXPECT_EQ(GetDataValue(c.reply, c.key), c.expected);
  }
}

TEST(SplitRecords, ReadsOnlyPiecesFollowedBySemicolon) {
  EXPECT_EQ(SplitRecords("ID:1|CompName:A;ID:2|CompName:B;").size(), 2u);
  const auto withoutFinal = SplitRecords("ID:1|CompName:A;ID:2|CompName:B");
  ASSERT_EQ(withoutFinal.size(), 1u);
  EXPECT_EQ(withoutFinal[0], "ID:1|CompName:A");
  // The middle piece is empty and skipped, so the count is 2, not 3.
  EXPECT_EQ(SplitRecords("ID:1;;ID:2;").size(), 2u);
  EXPECT_TRUE(SplitRecords("No Data").empty());
  EXPECT_TRUE(SplitRecords("").empty());
}

TEST(TaggedReplyBuilder, BuildsRecordsThatReadBack) {
  TaggedReplyBuilder reply;
  // "|" goes between pairs of the same record; the first Add after EndRecord writes none.
  reply.Add("ID:", "1").Add("CompName:", "Bike").EndRecord().Add("ID:", "2").EndRecord();
  EXPECT_EQ(reply.Text(), "ID:1|CompName:Bike;ID:2;");
  const auto records = SplitRecords(reply.Text());
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(GetDataValue(records[0], "CompName:"), "Bike");
}

TEST(TaggedValueProblem, NamesTheSeparatorThatBreaksAReply) {
  // An empty result means the value can be sent. Colons pass because a value is read up to the
  // next "|", whatever colons it holds.
  EXPECT_EQ(TaggedValueProblem("plain text, with: colons"), "");
  EXPECT_NE(TaggedValueProblem("a|b").find("\"|\""), std::string::npos);
  EXPECT_NE(TaggedValueProblem("a;b").find("\";\""), std::string::npos);
}

}  // namespace
}  // namespace brisk::protocol
