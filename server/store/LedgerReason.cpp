/*
 * Ties each ledger reason to its stored name and its wording for players in one constant table,
 * scanned in either direction. Reasons become text through TextOf, while stored names become
 * reasons through ParseLedgerReason, which ReasonOfRow also uses for rows that carry a reason.
 * Rows without one are judged by their script. Nothing here changes after start-up, so calls need
 * no order.
 */
#include "server/store/LedgerReason.h"

namespace brisk::server {
namespace {

struct ReasonText {
  LedgerReason reason;
  std::string_view name;
  std::string_view wording;
};

// Names are matched exactly, so changing one leaves rows stored under the old name unrecognised.
// The views point at literals and stay valid after a look-up returns.
constexpr ReasonText kTexts[] = {
    {LedgerReason::SignUpGift, "sign-up", "Welcome gift"},
    {LedgerReason::PhoneTotals, "phone-totals", "Totals sent by the phone"},
    {LedgerReason::Entry, "entry", "Competition entry"},
    {LedgerReason::Vote, "vote", "Vote"},
    {LedgerReason::TicketExchange, "exchange", "Exchange"},
    {LedgerReason::StepClaim, "steps", "Steps converted"},
    {LedgerReason::AdReward, "ad-reward", "Video ad"},
    {LedgerReason::CoinDropCost, "coin-drop-cost", "Coin drop"},
    {LedgerReason::CoinDropWin, "coin-drop-win", "Coin drop win"},
    {LedgerReason::OperatorAdjustment, "adjustment", "Adjustment by Brisklane"},
};

// 1250 as "1,250": the steps read as the step counter shows them.
std::string GroupedDigits(std::string_view digits) {
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // Commas go where a multiple of three characters remains: for "1250", before index 1, with
    // three left. The check on i keeps "250" from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

const ReasonText& TextOf(LedgerReason reason) {
  for (const auto& text : kTexts) {
    if (text.reason == reason) return text;
  }
  return kTexts[0];  // unreachable: every reason has its row
}

}  // namespace

std::string_view LedgerReasonName(LedgerReason reason) { return TextOf(reason).name; }

std::string_view LedgerReasonWording(LedgerReason reason) { return TextOf(reason).wording; }

std::optional<LedgerReason> ParseLedgerReason(std::string_view name) {
  for (const auto& text : kTexts) {
    if (text.name == name) return text.reason;
  }
  return std::nullopt;
}

std::string LedgerRowWording(LedgerReason reason, std::string_view detail) {
  // A row written before rows kept their detail is worded by its reason alone.
  if (detail.empty()) return std::string(LedgerReasonWording(reason));
  switch (reason) {
    case LedgerReason::Entry:
      return "Entry: " + std::string(detail);
    case LedgerReason::Vote:
      return "Vote: " + std::string(detail);
    case LedgerReason::StepClaim:
      return "Walk: " + GroupedDigits(detail) + " steps";
    // Other reasons ignore their detail, even when the row has one.
    default:
      return std::string(LedgerReasonWording(reason));
  }
}

std::optional<LedgerReason> ReasonOfRow(std::string_view reason, std::string_view script, std::int64_t ticketsChange) {
  // A reason that is present but not in the table gives nullopt; the script is not consulted then.
  if (!reason.empty()) return ParseLedgerReason(reason);
  if (script == "SignUp.php") return LedgerReason::SignUpGift;
  if (script == "EnterComp.php") return LedgerReason::Entry;
  if (script == "UpdateComingSoonComps.php") return LedgerReason::Vote;
  if (script == "UpdateCurrency.php") return LedgerReason::PhoneTotals;
  // This script wrote both kinds of row, so the sign decides: -5 tickets is an entry, 0 or more a
  // gift.
  if (script == "seed-demo") return ticketsChange < 0 ? LedgerReason::Entry : LedgerReason::SignUpGift;
  return std::nullopt;
}

}  // namespace brisk::server
