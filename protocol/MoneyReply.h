#pragma once
// The reply of every script that moves value: the script's own text ("Record updated successfully",
// "Entry recorded" or one of its refusals, each starting with "Error"), then the script's own tags,
// then the player's totals as the server holds them after the request:
//   "<text>|<tag>:<value>|...|Tickets:<n>|Coins:<n>"
// The text never holds "|". A phone whose earlier answer was lost is right again with the next one.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "protocol/TaggedReply.h"

namespace brisk::protocol {

struct WalletTotals {
  std::int64_t tickets = 0;
  std::int64_t coins = 0;
  bool operator==(const WalletTotals&) const = default;
};

struct MoneyReply {
  std::string text;                   // the script's text, before the first "|"
  std::string tags;                   // everything after it, for GetDataValue
  std::optional<WalletTotals> totals;  // nullopt when the reply carries no well-formed totals

  // Reads any reply; one without "|" is all text and has no totals.
  static MoneyReply Read(std::string_view reply);
  // The value of `tag` (with its colon) among the reply's tags; empty when missing.
  std::string Get(std::string_view tag) const { return GetDataValue(tags, tag); }
  bool IsRefusal() const { return text.rfind("Error", 0) == 0; }
};

// Starts a money reply with `text`; add the script's own tags, then finish it with WithTotals.
TaggedReplyBuilder StartMoneyReply(std::string_view text);
// Appends the totals and returns the whole reply.
std::string WithTotals(TaggedReplyBuilder reply, const WalletTotals& totals);

}  // namespace brisk::protocol
