#pragma once
// What the scripts that move value share: each acts for the player its session names, under the
// request id the app sent, and every reply ends with the player's totals as the server holds them
// after the request (protocol/MoneyReply.h), refusals too.

#include <string>
#include <string_view>
#include <variant>

#include "protocol/MoneyReply.h"
#include "server/endpoints/ScriptSupport.h"
#include "server/store/EarningRecords.h"

namespace brisk::server {

// A request that moves value, checked: who sends it, from which session, under which key.
struct MoneyCall {
  Player player;
  std::string sessionHash;
  RequestKey key;
};

// Whether a script's form names its player ("userIDstring", "userEmailstring", which must be the
// session's) or leaves that to the session alone.
enum class NamedPlayer { InForm, BySession };

// The call `form` makes to `script`, or the reply that refuses it at once: "Error: session" for a
// session that is missing, unknown or not the named player's, kBadRequestId (with the totals) for a
// missing or malformed request id, a fault when the storage failed.
std::variant<MoneyCall, ScriptReply> BeginMoneyCall(GameServices& services, const UrlForm& form, std::string_view script,
                                                    NamedPlayer named = NamedPlayer::InForm);

// `text` with the totals `totals` after it.
std::string MoneyText(std::string_view text, const WalletTotals& totals);
// A refusal decided before the store was asked: nothing changed, so the player's totals as read.
std::string RefusalBeforeStore(const MoneyCall& call, std::string_view refusal);
// The reply the store kept for the call's key: the first answer, or the refusal of an id reused
// with other fields.
std::string OnceText(const MoneyCall& call, const OnceReply& once);

inline WalletTotals TotalsOf(const Player& player) { return {player.tickets, player.coins}; }

}  // namespace brisk::server
