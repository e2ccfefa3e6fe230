/*
 * Pins the tagged text in which the server's records travel, from both sides: tables of literal
 * replies go through the readers, and filled records go through the writers and back. The ValuesOf
 * overloads flatten a record into a list of strings, so one comparison covers its fields and a
 * failure prints them together. The draw record, a header followed by receipts, is only read.
 */
#include "protocol/ReplyRecords.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/TableCase.h"

namespace brisk::protocol {
namespace {

using Values = std::vector<std::string>;

// The handle is left out of this list, so a test that cares about it has to compare it separately.
Values ValuesOf(const AccountRecord& r) {
  return {r.done, r.userID, r.name, r.surname, r.email, r.tickets, r.coins, r.token};
}
// Coins come before tickets here, whatever their order in the reply, so expected lists must keep
// that order.
Values ValuesOf(const NewContentRecord& r) { return {r.content, r.coins, r.tickets}; }
Values ValuesOf(const CatalogueRecord& r) {
  return {r.id,           r.compName,   r.compEndDate, r.ticketAmount, r.compDescription,
          r.compQuestion, r.compAnswer, r.compRules,   r.uiLocation};
}
Values ValuesOf(const WinnerRecord& r) { return {r.winner}; }
Values ValuesOf(const VoteTotalRecord& r) { return {r.compName, r.voteTotal}; }

struct ReadCase {
  const char* label;
  const char* reply;
  // Values in the order ValuesOf returns them, with an empty string for a tag the reply does not
  // hold.
  Values expected;
};

TEST(AccountRecord, ReadsEachTagAsGetDataValueDoes) {
  // A value runs from its tag to the next "|" or the end, so further colons stay in it. A missing
  // tag and an empty value both read as an empty string. "Name:" does not match within "Surname:"
  // because the case differs.
  const ReadCase cases[] = {
      {"login", "Done:Success|UserID:7|Name:Ann|Surname:Lee|Email:ann@example.com|Tickets:1|Coins:10|Token:t0k",
       {"Success", "7", "Ann", "Lee", "ann@example.com", "1", "10", "t0k"}},
      {"sign-up: no totals", "Done:Success|UserID:8|Name:Bo|Surname:Ng|Email:bo@example.com|Token:t1",
       {"Success", "8", "Bo", "Ng", "bo@example.com", "", "", "t1"}},
      {"a refusal", "Error", {"", "", "", "", "", "", "", ""}},
      {"empty reply", "", {"", "", "", "", "", "", "", ""}},
      {"empty values", "Done:|UserID:|Name:Ann", {"", "", "Ann", "", "", "", "", ""}},
      {"colons in a value", "UserID:9|Name:Ann:Marie|Email:a:b@example.com",
       {"", "9", "Ann:Marie", "", "a:b@example.com", "", "", ""}},
      {"the last value runs to the end, \";\" and spaces kept", "UserID:9|Token: t2 ;",
       {"", "9", "", "", "", "", "", " t2 ;"}},
      {"\"Name:\" is not inside \"Surname:\"", "Surname:Lee|Name:Ann", {"", "", "Ann", "Lee", "", "", "", ""}},
  };
  for (const ReadCase& c : cases) {
    const test::TableCase row(c.label, c.reply);
    EXPECT_EQ(ValuesOf(AccountRecord::Read(c.reply)), c.expected);
  }
}

TEST(NewContentRecord, ReadsTheCheckAndItsTotals) {
  const ReadCase cases[] = {
      {"new content", "NoNewContent:NewContent|Coins:12|Tickets:3", {"NewContent", "12", "3"}},
      {"totals first", "Tickets:3|Coins:12|NoNewContent:NoNewContent", {"NoNewContent", "12", "3"}},
      {"a refusal", "Error", {"", "", ""}},
  };
  for (const ReadCase& c : cases) {
    const test::TableCase row(c.label, c.reply);
    EXPECT_EQ(ValuesOf(NewContentRecord::Read(c.reply)), c.expected);
  }
}

TEST(CatalogueRecord, ReadsTheRecordsOfTheSplit) {
  struct Case {
    const char* label;
    const char* reply;
    std::vector<Values> expected;
  };
  // A ";" ends a record rather than separating two, so text after the last one is dropped. That is
  // also why "No Data", which has no ";", yields an empty list.
  const Case cases[] = {
      {"two records",
       "ID:1|CompName:Bike|CompEndDate:2030-1-2-3-4-5|TicketAmount:2|CompDescription:A bike|CompQuestion:Is 2:1 a "
       "ratio?|CompAnswer:True|CompRules:Rule: one|UILocation:bike.png;ID:2|CompName:Car;",
       {{"1", "Bike", "2030-1-2-3-4-5", "2", "A bike", "Is 2:1 a ratio?", "True", "Rule: one", "bike.png"},
        {"2", "Car", "", "", "", "", "", "", ""}}},
      {"without the final \";\" the last is not a record", "ID:1|CompName:Bike;ID:2|CompName:Car",
       {{"1", "Bike", "", "", "", "", "", "", ""}}},
      {"empty pieces are skipped", ";ID:3;;", {{"3", "", "", "", "", "", "", "", ""}}},
      {"\"No Data\" holds no record", "No Data", {}},
  };
  for (const Case& c : cases) {
    const test::TableCase row(c.label, c.reply);
    std::vector<Values> read;
    for (std::string_view record : SplitRecords(c.reply)) read.push_back(ValuesOf(CatalogueRecord::Read(record)));
    EXPECT_EQ(read, c.expected);
  }
}

TEST(WinnerAndVoteTotalRecords, NoDataReadsAsNoRecord) {
  // No record and a record of empty strings are different answers: only "No Data" gives the first,
  // while an empty reply gives a record with nothing in it.
  const struct {
    const char* reply;
    std::optional<Values> winner;
    std::optional<Values> voteTotal;
  } cases[] = {
      {"No Data", std::nullopt, std::nullopt},
      {"Winner:player7", Values{"player7"}, Values{"", ""}},
      {"VoteTotal:41", Values{""}, Values{"", "41"}},
      {"CompName:Robot|VoteTotal:41", Values{""}, Values{"Robot", "41"}},
      {"No Data ", Values{""}, Values{"", ""}},  // only the exact text means none
      {"", Values{""}, Values{"", ""}},
  };
  for (const auto& c : cases) {
    const test::TableCase row(c.reply);
    const auto winner = WinnerRecord::Read(c.reply);
    const auto voteTotal = VoteTotalRecord::Read(c.reply);
    // The record is flattened only when there is one, so the comparison also tells a missing
    // record from a blank one.
    EXPECT_EQ(winner ? std::optional(ValuesOf(*winner)) : std::nullopt, c.winner);
    EXPECT_EQ(voteTotal ? std::optional(ValuesOf(*voteTotal)) : std::nullopt, c.voteTotal);
  }
}

TEST(ReplyRecords, WritersSpeakTheWireFormatTheReadersRead) {
  // The ninth value is the handle.
  const AccountRecord account{"Success", "7", "Ann", "Lee", "ann@example.com", "1", "10", "t0k", "Ann4242"};
  EXPECT_EQ(ReplyOf(account, true), "Done:Success|UserID:7|Name:Ann|Surname:Lee|Email:ann@example.com|Tickets:1|Coins:10|"
                                    "Token:t0k|Handle:Ann4242");
  EXPECT_EQ(ValuesOf(AccountRecord::Read(ReplyOf(account, true))), ValuesOf(account));
  EXPECT_EQ(AccountRecord::Read(ReplyOf(account, true)).handle, "Ann4242");
  AccountRecord withoutToken = account;
  withoutToken.token.clear();
  // With false the totals are left out, and a cleared token drops its tag instead of writing it
  // empty. The handle is missing too, although the copy still holds one.
  EXPECT_EQ(ReplyOf(withoutToken, false), "Done:Success|UserID:7|Name:Ann|Surname:Lee|Email:ann@example.com");

  const NewContentRecord check{"NoNewContent", "12", "3"};
  EXPECT_EQ(ReplyOf(check), "NoNewContent:NoNewContent|Coins:12|Tickets:3");

  const CatalogueRecord bike{"1", "Bike", "2030-1-2-3-4-5", "2", "A bike", "Why?", "True", "Be fair", "bike.png"};
  const CatalogueRecord car{"2", "Car", "2031-1-2-3-4-5", "0", "", "Fast?", "No", "None", "car.png"};
  // One builder takes both records, each closing itself with ";", so the text splits into exactly
  // two. The car's empty description must come back empty without shifting its neighbours.
  TaggedReplyBuilder list;
  bike.AppendTo(list);
  car.AppendTo(list);
  const auto records = SplitRecords(list.Text());
  // The two lines below index the list, so the test must stop here if the split went wrong.
  ASSERT_EQ(records.size(), 2u) << list.Text();
  EXPECT_EQ(ValuesOf(CatalogueRecord::Read(records[0])), ValuesOf(bike));
  EXPECT_EQ(ValuesOf(CatalogueRecord::Read(records[1])), ValuesOf(car));
  EXPECT_TRUE(list.Text().ends_with("UILocation:car.png;"));

  EXPECT_EQ(ReplyOf(WinnerRecord{"player7"}), "Winner:player7");
  EXPECT_EQ(ReplyOf(VoteTotalRecord{"Robot", "41"}), "CompName:Robot|VoteTotal:41");
  // An empty competition name leaves its tag out.
  EXPECT_EQ(ReplyOf(VoteTotalRecord{"", "41"}), "VoteTotal:41");

  // A notification names its competition last, and only when it names one.
  EXPECT_EQ(ReplyOf(PushNotificationRecord{"4", "Hi", "Body"}), "ID:4|Title:Hi|Body:Body");
  const PushNotificationRecord named{"5", "You won Bike!", "Open the app.", "12"};
  EXPECT_EQ(ReplyOf(named), "ID:5|Title:You won Bike!|Body:Open the app.|Competition:12");
  EXPECT_EQ(PushNotificationRecord::Read(ReplyOf(named)).competitionId, "12");
}

TEST(DrawRecordReply, ReadsTheHeaderAndFindsThePlayersOwnReceipts) {
  // The part up to the first ";" is the header, and each later part is one receipt.
  const auto drawn = DrawRecordReply::Read(
      "Commitment:c0ffee|Entries:3|Yours:aaaa|ListHash:11|Seed:22|WinningLine:2|Winner:Ann4242;"
      "Number:1|Pseudonym:aaaa;Number:2|Pseudonym:bbbb;Number:3|Pseudonym:aaaa;");
  ASSERT_TRUE(drawn);
  EXPECT_TRUE(drawn->Drawn());
  EXPECT_EQ(drawn->winningLine, "2");
  EXPECT_EQ(drawn->winner, "Ann4242");
  // The player's pseudonym "aaaa" stands on receipts 1 and 3, so both numbers come back, in list
  // order.
  EXPECT_EQ(drawn->NumbersOf(drawn->yours), (std::vector<std::string>{"1", "3"}));
  // Before the draw the header has a commitment but no winner: it still reads as a record, with
  // Drawn() false and no receipts.
  const auto open = DrawRecordReply::Read("Commitment:c0ffee|Entries:0;");
  ASSERT_TRUE(open);
  EXPECT_FALSE(open->Drawn());
  EXPECT_TRUE(open->receipts.empty());
  // "Entries:3;" is a closed header but lacks the commitment, and without one there is no record.
  for (const char* none : {"No Data", "No record", "", "Entries:3;"}) {
    const test::TableCase row(none);
    EXPECT_FALSE(DrawRecordReply::Read(none));
  }
}

}  // namespace
}  // namespace brisk::protocol
