#include "protocol/MoneyReply.h"

#include <charconv>

#include "protocol/ReplyTags.h"

namespace brisk::protocol {
namespace {

std::optional<std::int64_t> ParseCount(std::string_view text) {
  std::int64_t value = 0;
  const auto* end = text.data() + text.size();
  auto [last, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || last != end || value < 0) return std::nullopt;
  return value;
}

}  // namespace

MoneyReply MoneyReply::Read(std::string_view reply) {
  MoneyReply read;
  const auto bar = reply.find('|');
  read.text = std::string(reply.substr(0, bar));
  if (bar == std::string_view::npos) return read;
  read.tags = std::string(reply.substr(bar + 1));
  // The totals are the last two pairs, so a value of the script's own tags cannot stand in for them.
  const auto tickets = reply.rfind(std::string("|") + std::string(tags::kTickets));
  const auto coins = reply.rfind(std::string("|") + std::string(tags::kCoins));
  if (tickets == std::string_view::npos || coins == std::string_view::npos || coins < tickets) return read;
  const auto ticketsValue = ParseCount(GetDataValue(reply.substr(tickets), tags::kTickets));
  const auto coinsValue = ParseCount(GetDataValue(reply.substr(coins), tags::kCoins));
  if (ticketsValue && coinsValue) read.totals = WalletTotals{*ticketsValue, *coinsValue};
  return read;
}

TaggedReplyBuilder StartMoneyReply(std::string_view text) {
  TaggedReplyBuilder reply;
  // The text stands first without a tag of its own.
  reply.Add({}, text);
  return reply;
}

std::string WithTotals(TaggedReplyBuilder reply, const WalletTotals& totals) {
  reply.Add(tags::kTickets, std::to_string(totals.tickets));
  reply.Add(tags::kCoins, std::to_string(totals.coins));
  return reply.Take();
}

}  // namespace brisk::protocol
