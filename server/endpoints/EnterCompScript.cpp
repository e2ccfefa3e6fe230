/*
 * Enters a player in a competition. Requests are turned away in stages: a missing name, then the
 * session and request key, then a closed competition or wrong answer found before the store, and
 * last the store's own outcome, worded by EntryText.
 */
#include "protocol/FormFields.h"
#include "server/domain/Entries.h"
#include "server/endpoints/MoneyScripts.h"

namespace brisk::server {
namespace {

std::string EntryText(const EntryResult& result) {
  switch (result.outcome) {
    case EntryOutcome::Recorded: return MoneyText(replies::kEntryRecorded, result.totals);
    case EntryOutcome::NotEnoughTickets: return MoneyText(replies::kEntryNotEnoughTickets, result.totals);
    // Leaves the switch for the closed reply below, which also covers a value outside the
    // enumerators.
    case EntryOutcome::UnknownOrClosed: break;
  }
  return MoneyText(replies::kEntryClosed, result.totals);
}

}  // namespace

// A refusal the player can act on says why after "Error: "; the app shows it as it stands.
ScriptReply EnterCompScript(const UrlForm& form, const RequestContext&, GameServices& services) {
  namespace fields = protocol::fields;
  constexpr std::string_view kScript = "EnterComp.php";
  // The name must be present but is not used to find the competition, which goes by id. This
  // refusal comes before the player is known, so it carries no totals.
  if (form.Get(fields::kCompName).empty()) return std::string(replies::kError);
  auto begun = BeginMoneyCall(services, form, kScript);
  if (auto* refused = std::get_if<ScriptReply>(&begun)) return std::move(*refused);
  const MoneyCall& call = std::get<MoneyCall>(begun);
  auto entered = services.entries.Enter(call.key, form.Get(fields::kCompID), form.Get(fields::kAnswer), EntryText);
  if (!entered) return Fault(services, kScript, entered.ErrorText(), replies::kError);
  // Enter yields either a refusal or a stored reply; the variant must be tested for the first
  // before the second is taken.
  if (const auto* refusal = std::get_if<Entries::Refusal>(&*entered)) {
    return RefusalBeforeStore(call, *refusal == Entries::Refusal::WrongAnswer ? replies::kEntryWrongAnswer
                                                                             : replies::kEntryClosed);
  }
  return OnceText(call, std::get<OnceReply>(*entered));
}

}  // namespace brisk::server
