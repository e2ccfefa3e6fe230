/*
 * Pins the text form of money replies by writing one and reading it back, then by reading
 * hand-written replies whose totals are broken or which are refusals. Writer and reader meet on
 * one literal string, so a changed tag or order fails here. A separate table checks the form of
 * request ids.
 */
#include "protocol/MoneyReply.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "protocol/ReplyTags.h"
#include "protocol/RequestId.h"
#include "support/TableCase.h"

namespace brisk::protocol {
namespace {

TEST(MoneyReplyTest, WrittenRepliesReadBackWithTheirTagsAndTotals) {
  auto reply = StartMoneyReply("Record updated successfully");
  reply.Add(tags::kPaidCoins, "6");
  // The builder is moved into WithTotals, so it must not be used again; the totals go last,
  // tickets before coins.
  const std::string text = WithTotals(std::move(reply), WalletTotals{3, 41});
  EXPECT_EQ(text, "Record updated successfully|PaidCoins:6|Tickets:3|Coins:41");

  const MoneyReply read = MoneyReply::Read(text);
  EXPECT_EQ(read.text, "Record updated successfully");
  EXPECT_EQ(read.Get(tags::kPaidCoins), "6");
  EXPECT_EQ(read.totals, (WalletTotals{3, 41}));
  EXPECT_FALSE(read.IsRefusal());
}

TEST(MoneyReplyTest, RepliesWithoutWellFormedTotalsHaveNone) {
  struct Case {
    const char* reply;
    const char* text;
  };
  // Totals count as a pair in fixed order: one alone, a swapped pair or a bad number gives none,
  // yet the text before the first "|" is still read.
  const Case cases[] = {
      {"", ""},
      {"Error", "Error"},
      {"Error: session", "Error: session"},
      {"Entry recorded|Tickets:2", "Entry recorded"},
      {"Entry recorded|Coins:2|Tickets:1", "Entry recorded"},
      {"Entry recorded|Tickets:-1|Coins:2", "Entry recorded"},
      {"Entry recorded|Tickets:1x|Coins:2", "Entry recorded"},
      {"Entry recorded|Tickets:|Coins:2", "Entry recorded"},
  };
  for (const Case& c : cases) {
    const test::TableCase row(c.reply);
    const MoneyReply read = MoneyReply::Read(c.reply);
    EXPECT_EQ(read.text, c.text);
    EXPECT_EQ(read.totals, std::nullopt);
  }
}

TEST(MoneyReplyTest, RefusalsCarryTheServersTotalsToo) {
  const MoneyReply read = MoneyReply::Read("Error: not enough coins|Tickets:0|Coins:4");
  EXPECT_TRUE(read.IsRefusal());
  EXPECT_EQ(read.totals, (WalletTotals{0, 4}));
}

TEST(RequestIdTest, OnlyCanonicalSixteenByteIdsAreWellFormed) {
  struct Case {
    const char* id;
    bool wellFormed;
  };
  // Sixteen bytes are 128 bits and 22 characters hold 132, so the last character's low four bits
  // must be zero: "A" is 0 and "w" is 48, but "B" is 1.
  const Case cases[] = {
      {"AAAAAAAAAAAAAAAAAAAAAA", true},
      {"q83vEjRWeJq83vEjRWeJqw", true},
      {"-_-_-_-_-_-_-_-_-_-_-A", true},
      {"AAAAAAAAAAAAAAAAAAAAAB", false},   // stray bits after the sixteenth byte
      {"AAAAAAAAAAAAAAAAAAAAA", false},    // too short
      {"AAAAAAAAAAAAAAAAAAAAAAA", false},  // too long
      {"AAAAAAAAAAAAAAAAAAAA+A", false},   // the standard alphabet, not the URL-safe one
      {"AAAAAAAAAAAAAAAAAAAA=A", false},
      {"", false},
  };
  for (const Case& c : cases) {
    const test::TableCase row(c.id);
    EXPECT_EQ(IsWellFormedRequestId(c.id), c.wellFormed);
  }
}

}  // namespace
}  // namespace brisk::protocol
