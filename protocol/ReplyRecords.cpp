/*
 * Turns reply texts into typed records and back, so that the order and presence of each reply's
 * tags are settled here alone. The Read functions look up tags by name and fill the structs by
 * position, while the AppendTo functions add to a builder the caller owns and may go on using.
 * Records that travel in lists close themselves with EndRecord, and the reader of such a record
 * expects one piece already split off. Plain-text answers such as "No Data" carry no tags, so the
 * readers that can meet them turn them into nullopt or a flag.
 */
#include "protocol/ReplyRecords.h"

#include "protocol/ReplyTags.h"
#include "protocol/ReplyTexts.h"

namespace brisk::protocol {

AccountRecord AccountRecord::Read(std::string_view reply) {
  // The values fill the struct by position and are all strings, so the compiler won't notice a
  // swap; keep this order equal to the member order in the header.
  return {GetDataValue(reply, tags::kDone),    GetDataValue(reply, tags::kUserID), GetDataValue(reply, tags::kName),
          GetDataValue(reply, tags::kSurname), GetDataValue(reply, tags::kEmail),  GetDataValue(reply, tags::kTickets),
          GetDataValue(reply, tags::kCoins),   GetDataValue(reply, tags::kToken), GetDataValue(reply, tags::kHandle)};
}

void AccountRecord::AppendTo(TaggedReplyBuilder& reply, bool withTotals) const {
  reply.Add(tags::kDone, done)
      .Add(tags::kUserID, userID)
      .Add(tags::kName, name)
      .Add(tags::kSurname, surname)
      .Add(tags::kEmail, email);
  if (withTotals) reply.Add(tags::kTickets, tickets).Add(tags::kCoins, coins);
  // The token decides for both tags: a handle set beside an empty token is not sent.
  if (!token.empty()) reply.Add(tags::kToken, token).Add(tags::kHandle, handle);
}

NewContentRecord NewContentRecord::Read(std::string_view reply) {
  // Coins come before tickets here, the reverse of the account record, matching this struct's
  // member order.
  return {GetDataValue(reply, tags::kNoNewContent), GetDataValue(reply, tags::kCoins),
          GetDataValue(reply, tags::kTickets)};
}

void NewContentRecord::AppendTo(TaggedReplyBuilder& reply) const {
  reply.Add(tags::kNoNewContent, content).Add(tags::kCoins, coins).Add(tags::kTickets, tickets);
}

CatalogueRecord CatalogueRecord::Read(std::string_view record) {
  return {GetDataValue(record, tags::kID),           GetDataValue(record, tags::kCompName),
          GetDataValue(record, tags::kCompEndDate),  GetDataValue(record, tags::kTicketAmount),
          GetDataValue(record, tags::kCompDescription), GetDataValue(record, tags::kCompQuestion),
          GetDataValue(record, tags::kCompAnswer),   GetDataValue(record, tags::kCompRules),
          GetDataValue(record, tags::kUILocation)};
}

// Because the record ends itself, calling this for several competitions on one builder yields a
// list that SplitRecords can take apart again.
void CatalogueRecord::AppendTo(TaggedReplyBuilder& reply) const {
  reply.Add(tags::kID, id)
      .Add(tags::kCompName, compName)
      .Add(tags::kCompEndDate, compEndDate)
      .Add(tags::kTicketAmount, ticketAmount)
      .Add(tags::kCompDescription, compDescription)
      .Add(tags::kCompQuestion, compQuestion)
      .Add(tags::kCompAnswer, compAnswer)
      .Add(tags::kCompRules, compRules)
      .Add(tags::kUILocation, uiLocation)
      .EndRecord();
}

std::optional<WinnerRecord> WinnerRecord::Read(std::string_view reply) {
  // The whole-text comparisons must come before the tag lookup: neither text holds a tag, so both
  // would otherwise pass as a record with an empty winner and noEntries false.
  if (reply == kNoData) return std::nullopt;
  if (reply == replies::kNoEntries) return WinnerRecord{{}, true};
  return WinnerRecord{GetDataValue(reply, tags::kWinner)};
}

void WinnerRecord::AppendTo(TaggedReplyBuilder& reply) const { reply.Add(tags::kWinner, winner); }

std::optional<VoteTotalRecord> VoteTotalRecord::Read(std::string_view reply) {
  if (reply == kNoData) return std::nullopt;
  // A tile's reply, which has only the total, leaves compName empty, and AppendTo then omits that
  // tag again.
  return VoteTotalRecord{GetDataValue(reply, tags::kCompName), GetDataValue(reply, tags::kVoteTotal)};
}

void VoteTotalRecord::AppendTo(TaggedReplyBuilder& reply) const {
  if (!compName.empty()) reply.Add(tags::kCompName, compName);
  reply.Add(tags::kVoteTotal, voteTotal);
}

AdCreativeRecord AdCreativeRecord::Read(std::string_view record) {
  return {GetDataValue(record, tags::kID), GetDataValue(record, tags::kPlacement), GetDataValue(record, tags::kFile),
          GetDataValue(record, tags::kSeconds), GetDataValue(record, tags::kLink)};
}

void AdCreativeRecord::AppendTo(TaggedReplyBuilder& reply) const {
  reply.Add(tags::kID, id)
      .Add(tags::kPlacement, placement)
      .Add(tags::kFile, file)
      .Add(tags::kSeconds, seconds)
      .Add(tags::kLink, link)
      .EndRecord();
}

WalletHistoryRecord WalletHistoryRecord::Read(std::string_view record) {
  return {GetDataValue(record, tags::kID), GetDataValue(record, tags::kWhat), GetDataValue(record, tags::kTicketsChange),
          GetDataValue(record, tags::kCoinsChange), GetDataValue(record, tags::kDate)};
}

void WalletHistoryRecord::AppendTo(TaggedReplyBuilder& reply) const {
  reply.Add(tags::kID, id)
      .Add(tags::kWhat, what)
      .Add(tags::kTicketsChange, ticketsChange)
      .Add(tags::kCoinsChange, coinsChange)
      .Add(tags::kDate, date)
      .EndRecord();
}

std::vector<std::string> DrawRecordReply::NumbersOf(std::string_view pseudonym) const {
  std::vector<std::string> numbers;
  for (const Receipt& receipt : receipts) {
    // Exact comparison; one pseudonym may hold several receipts, and one that holds none gives an
    // empty list.
    if (receipt.pseudonym == pseudonym) numbers.push_back(receipt.number);
  }
  return numbers;
}

std::optional<DrawRecordReply> DrawRecordReply::Read(std::string_view reply) {
  const std::vector<std::string_view> records = SplitRecords(reply);
  if (records.empty()) return std::nullopt;
  const std::string_view header = records.front();
  // The closing empty braces are the receipts, filled below once the header is accepted.
  DrawRecordReply record{GetDataValue(header, tags::kCommitment), GetDataValue(header, tags::kEntries),
                         GetDataValue(header, tags::kYours),      GetDataValue(header, tags::kListHash),
                         GetDataValue(header, tags::kSeed),       GetDataValue(header, tags::kWinningLine),
                         GetDataValue(header, tags::kWinner),     {}};
  // Texts such as "No record" survive the split as a piece without tags, so the missing commitment
  // is what rejects them.
  if (record.commitment.empty()) return std::nullopt;
  // Starts at 1 because piece 0 is the header: three pieces give two receipts, kept in the order
  // sent. A receipt lacking a tag is kept with an empty field, not dropped.
  for (std::size_t i = 1; i < records.size(); ++i) {
    record.receipts.push_back({GetDataValue(records[i], tags::kNumber), GetDataValue(records[i], tags::kPseudonym)});
  }
  return record;
}

PushNotificationRecord PushNotificationRecord::Read(std::string_view record) {
  return {GetDataValue(record, tags::kID), GetDataValue(record, tags::kTitle), GetDataValue(record, tags::kBody),
          GetDataValue(record, tags::kCompetition)};
}

// No EndRecord here, since each event on the channel carries a single notification and needs no
// separator.
void PushNotificationRecord::AppendTo(TaggedReplyBuilder& reply) const {
  reply.Add(tags::kID, id).Add(tags::kTitle, title).Add(tags::kBody, body);
  // Older apps read the three tags alone; the competition goes last, and only when there is one.
  if (!competitionId.empty()) reply.Add(tags::kCompetition, competitionId);
}

}  // namespace brisk::protocol
