#pragma once
// Why a wallet changed: every ledger row names one of these, and only these. The names are stored
// as they stand; the operator's audit reports a row whose reason is not on the list.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brisk::server {

enum class LedgerReason {
  SignUpGift,          // the opening totals of a new player
  PhoneTotals,         // totals a phone set itself, before the server decided every change
  Entry,               // a competition entry's tickets
  Vote,                // a coming-soon vote's coin
  TicketExchange,      // coins turned into tickets at one of the server's offers
  StepClaim,           // coins for claimed steps, with or without the ad bonus
  AdReward,            // the coins of a rewarded ad watched to the end
  CoinDropCost,        // the coins one coin drop costs
  CoinDropWin,         // what the slot a coin drop reached pays
  OperatorAdjustment,  // the operator's correction: a goodwill gift, a refund
};

// The stored name: "sign-up", "phone-totals", "entry", "vote", "exchange", "steps", "ad-reward",
// "coin-drop-cost", "coin-drop-win", "adjustment".
std::string_view LedgerReasonName(LedgerReason reason);
// The reason a stored name stands for; nullopt for a name not on the list.
std::optional<LedgerReason> ParseLedgerReason(std::string_view name);
// The reason of a stored row: its reason column, or for a row written before rows kept their
// reason, the one its script and its change of tickets show. nullopt when neither says.
std::optional<LedgerReason> ReasonOfRow(std::string_view reason, std::string_view script, std::int64_t ticketsChange);
// How the wallet history words it for a player: "Welcome gift", "Exchange", ...
std::string_view LedgerReasonWording(LedgerReason reason);
// How the wallet history words a row of `reason` with its stored detail: "Entry: Mountain Bike",
// "Vote: Tablet", "Walk: 1,250 steps"; the reason's wording alone for the other reasons and for a
// row with no detail.
std::string LedgerRowWording(LedgerReason reason, std::string_view detail);

}  // namespace brisk::server
