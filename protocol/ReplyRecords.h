#pragma once
// The replies of a fixed shape, as typed records. Every value is text exactly as it travels: a
// reader takes each tag with GetDataValue, so a missing tag reads as empty text and nothing is
// trimmed or checked; a writer adds the tags in the order of ReplyTags.h.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/TaggedReply.h"

namespace brisk::protocol {

// The account record of sign-up and both logins: "Done:|UserID:|Name:|Surname:|Email:", then
// "Tickets:|Coins:" after a login, then "Token:" when a session was opened.
struct AccountRecord {
  std::string done;
  std::string userID;
  std::string name;
  std::string surname;
  std::string email;
  std::string tickets;
  std::string coins;
  std::string token;
  std::string handle = {};  // sent with a token only

  static AccountRecord Read(std::string_view reply);
  // Leaves out the totals when `withTotals` is false, and "Token:" and "Handle:" when `token` is empty.
  void AppendTo(TaggedReplyBuilder& reply, bool withTotals) const;
};

// The new-content check's reply: "NoNewContent:" is "NoNewContent" or "NewContent", then the
// player's totals.
struct NewContentRecord {
  std::string content;
  std::string coins;
  std::string tickets;

  static NewContentRecord Read(std::string_view reply);
  void AppendTo(TaggedReplyBuilder& reply) const;
};

// One competition of the catalogue: one piece of the catalogue reply's record split. `uiLocation`
// is the picture's file name on the server.
struct CatalogueRecord {
  std::string id;
  std::string compName;
  std::string compEndDate;
  std::string ticketAmount;
  std::string compDescription;
  std::string compQuestion;
  std::string compAnswer;
  std::string compRules;
  std::string uiLocation;

  // `record` is one piece of SplitRecords, without its ";".
  static CatalogueRecord Read(std::string_view record);
  // Appends the record and the ";" that ends it.
  void AppendTo(TaggedReplyBuilder& reply) const;
};

// The winner of an ended competition, as its public handle; or, for a competition that ended
// with no entries, the reply "No entries" alone (`noEntries`, no handle).
struct WinnerRecord {
  std::string winner;
  bool noEntries = false;

  // nullopt when the reply is exactly "No Data" (not drawn yet).
  static std::optional<WinnerRecord> Read(std::string_view reply);
  void AppendTo(TaggedReplyBuilder& reply) const;
};

// The vote total of a coming-soon competition. The reply that answers for one tile carries only
// "VoteTotal:", so `compName` is empty there; the vote panel's reply names the competition first.
struct VoteTotalRecord {
  std::string compName;
  std::string voteTotal;

  // nullopt when the reply is exactly "No Data" (no such competition).
  static std::optional<VoteTotalRecord> Read(std::string_view reply);
  // Leaves out "CompName:" when `compName` is empty.
  void AppendTo(TaggedReplyBuilder& reply) const;
};

// One row of the wallet history (GetWalletHistory.php): one piece of the reply's record split. The
// changes are signed decimals ("+5", "-1", "0"); the date is six numbers joined by "-", on the
// server's clock.
struct WalletHistoryRecord {
  std::string id;
  std::string what;
  std::string ticketsChange;
  std::string coinsChange;
  std::string date;

  // `record` is one piece of SplitRecords, without its ";".
  static WalletHistoryRecord Read(std::string_view record);
  // Appends the record and the ";" that ends it.
  void AppendTo(TaggedReplyBuilder& reply) const;
};

// A competition's draw record (GetDrawRecord.php): the first record, then one receipt per entry.
// The drawn fields are empty until the draw; `yours` only when the session was sent.
struct DrawRecordReply {
  struct Receipt {
    std::string number;
    std::string pseudonym;
  };
  std::string commitment;
  std::string entries;
  std::string yours;
  std::string listHash;
  std::string seed;
  std::string winningLine;  // counted from 0; empty when nobody entered
  std::string winner;
  std::vector<Receipt> receipts;

  bool Drawn() const { return !listHash.empty(); }
  // The numbers of the receipts under `pseudonym`, in the list's order.
  std::vector<std::string> NumbersOf(std::string_view pseudonym) const;
  // nullopt for "No Data", "No record" or a reply without a commitment.
  static std::optional<DrawRecordReply> Read(std::string_view reply);
};

// One push notification, the data of one event on the push channel.
struct PushNotificationRecord {
  std::string id;
  std::string title;
  std::string body;
  std::string competitionId = {};  // the competition it announces; empty when it names none

  static PushNotificationRecord Read(std::string_view record);
  void AppendTo(TaggedReplyBuilder& reply) const;
};

// A reply that holds `record` alone; `options` go to its AppendTo.
template <class Record, class... Options>
std::string ReplyOf(const Record& record, Options... options) {
  TaggedReplyBuilder reply;
  record.AppendTo(reply, options...);
  return reply.Take();
}

// One house ad of the ad list: one piece of the list reply's record split. `file` is the
// creative's file name beside the competition pictures; `seconds` the length of a still.
struct AdCreativeRecord {
  std::string id;
  std::string placement;
  std::string file;
  std::string seconds;
  std::string link;

  // `record` is one piece of SplitRecords, without its ";".
  static AdCreativeRecord Read(std::string_view record);
  // Appends the record and the ";" that ends it.
  void AppendTo(TaggedReplyBuilder& reply) const;
};

}  // namespace brisk::protocol
