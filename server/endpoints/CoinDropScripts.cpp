/*
 * Starts and settles coin drops in two requests. The first answers the drop's id, board version
 * and seed; the second sends that id back with a release point and, for a bonus, a view. Both pass
 * CoinDropText as the wording of the outcome, so it has to tell a started drop from a paid one.
 * The two requests run under separate calls of BeginMoneyCall.
 */
#include "protocol/FormFields.h"
#include "server/domain/CoinDrops.h"
#include "server/endpoints/MoneyScripts.h"

namespace brisk::server {
namespace {

// The drop's own outcome is judged before the view, so an already claimed drop is reported as such
// even if the view is bad too. Empty text means no refusal.
std::string_view RefusalOf(const CoinDropResult& result) {
  switch (result.outcome) {
    case CoinDropOutcome::NotEnoughCoins: return replies::kNotEnoughCoins;
    case CoinDropOutcome::UnknownDrop: return replies::kUnknownDrop;
    case CoinDropOutcome::AlreadyClaimed: return replies::kDropClaimed;
    // Both successes go on to the view check, so a started drop's result must also carry Redeemed
    // to be answered as a success.
    case CoinDropOutcome::Started:
    case CoinDropOutcome::Paid: break;
  }
  switch (result.view) {
    case BonusViewOutcome::Unknown: return replies::kUnknownView;
    case BonusViewOutcome::NotFinished: return replies::kViewTooShort;
    case BonusViewOutcome::Used: return replies::kViewUsed;
    case BonusViewOutcome::Redeemed: break;
  }
  return {};
}

std::string CoinDropText(const CoinDropResult& result) {
  if (const auto refusal = RefusalOf(result); !refusal.empty()) return MoneyText(refusal, result.totals);
  auto reply = protocol::StartMoneyReply(replies::kRecordUpdated);
  // `drop` is read for a start and `paid` for a claim; after the refusals above, Started and Paid
  // are the outcomes left.
  if (result.outcome == CoinDropOutcome::Started) {
    reply.Add(tags::kDropID, result.drop.dropId)
        .Add(tags::kBoardVersion, std::to_string(result.drop.boardVersion))
        .Add(tags::kSeed, std::to_string(result.drop.seed));
  } else {
    reply.Add(tags::kSlot, std::to_string(result.paid.slot))
        .Add(tags::kPaidCoins, std::to_string(result.paid.coins))
        .Add(tags::kPaidTickets, std::to_string(result.paid.tickets));
    // The day limit is the one reported here; the paid figures are sent with or without it.
    if (result.limit == EarningLimit::Day) reply.Add(tags::kLimited, replies::kLimitedCoinDropDay);
  }
  return protocol::WithTotals(std::move(reply), result.totals);
}

}  // namespace

// Charges a drop's cost and answers the drop the phone plays: its id, the board and the seed.
ScriptReply StartCoinDropScript(const UrlForm& form, const RequestContext&, GameServices& services) {
  constexpr std::string_view kScript = "StartCoinDrop.php";
  auto begun = BeginMoneyCall(services, form, kScript);
  if (auto* refused = std::get_if<ScriptReply>(&begun)) return std::move(*refused);
  const MoneyCall& call = std::get<MoneyCall>(begun);
  auto once = services.coinDrops.Start(call.key, CoinDropText);
  // Start takes no text from the form besides the key, so there is no empty optional to test as in
  // the claim below.
  if (!once) return Fault(services, kScript, once.ErrorText(), replies::kError);
  return OnceText(call, *once);
}

// Pays the slot the server's own replay of the drop reaches from the phone's release point.
ScriptReply ClaimCoinDropScript(const UrlForm& form, const RequestContext&, GameServices& services) {
  namespace fields = protocol::fields;
  constexpr std::string_view kScript = "ClaimCoinDrop.php";
  auto begun = BeginMoneyCall(services, form, kScript);
  if (auto* refused = std::get_if<ScriptReply>(&begun)) return std::move(*refused);
  const MoneyCall& call = std::get<MoneyCall>(begun);
  auto once = services.coinDrops.Claim(call.key, call.sessionHash, form.Get(fields::kDrop), form.Get(fields::kRelease),
                                       form.Get(fields::kView), CoinDropText);
  if (!once) return Fault(services, kScript, once.ErrorText(), replies::kError);
  // No reply was made because the release point was refused before the store; the totals are those
  // read with the session.
  if (!*once) return RefusalBeforeStore(call, replies::kReleaseOffSlide);
  return OnceText(call, **once);
}

}  // namespace brisk::server
