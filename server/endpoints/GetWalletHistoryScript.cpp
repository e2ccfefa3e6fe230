#include <string>

#include "protocol/FormFields.h"
#include "protocol/ReplyRecords.h"
#include "protocol/ReplyTexts.h"
#include "protocol/TaggedReply.h"
#include "server/domain/Clock.h"
#include "server/domain/Wallet.h"
#include "server/endpoints/ScriptSupport.h"
#include "server/store/LedgerReason.h"

namespace brisk::server {
namespace {

std::string Signed(std::int64_t change) { return (change > 0 ? "+" : "") + std::to_string(change); }

std::string WhatFor(const LedgerEntry& row) {
  const auto reason = ReasonOfRow(row.reason, row.script, row.newTickets - row.oldTickets);
  return reason ? LedgerRowWording(*reason, row.detail) : std::string("Wallet change");
}

}  // namespace

// The session's own ledger rows, a page at a time, newest first: "userIDstring",
// "userEmailstring", "beforestring" (the oldest row id the app holds, empty for the newest page)
// and "tokenstring". Each row: ID, what it was for in words, both changes signed, and its date in
// the server's time zone. "No Data" past the oldest row.
ScriptReply GetWalletHistoryScript(const UrlForm& form, const RequestContext&, GameServices& services) {
  namespace fields = protocol::fields;
  constexpr std::string_view kScript = "GetWalletHistory.php";
  const auto acting = ActingPlayer(services, form, fields::kUserID, fields::kUserEmail);
  if (acting.Failed()) return Fault(services, kScript, acting.ErrorText(), protocol::replies::kError);
  if (acting.IsNotFound()) return std::string(protocol::replies::kSessionRefused);
  const auto start = Wallet::HistoryStart(form.Get(fields::kBefore));
  if (!start) return std::string("Error: beforestring is not a row id");
  auto rows = services.wallet.History(acting.Record().id, *start);
  if (!rows) return Fault(services, kScript, rows.ErrorText(), protocol::replies::kError);
  if (rows->empty()) return std::string(protocol::kNoData);
  protocol::TaggedReplyBuilder reply;
  for (const auto& row : *rows) {
    protocol::WalletHistoryRecord{std::to_string(row.id), WhatFor(row), Signed(row.newTickets - row.oldTickets),
                                  Signed(row.newCoins - row.oldCoins), Clock::LocalText(row.changedAt)}
        .AppendTo(reply);
  }
  return reply.Take();
}

}  // namespace brisk::server
