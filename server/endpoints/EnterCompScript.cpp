#include "protocol/FormFields.h"
#include "server/domain/Entries.h"
#include "server/endpoints/ScriptSupport.h"

namespace brisk::server {

// A refusal the player can act on says why after "Error: "; the app shows it as it stands.
ScriptReply EnterCompScript(const UrlForm& form, const RequestContext&, GameServices& services) {
  namespace fields = protocol::fields;
  constexpr std::string_view kScript = "EnterComp.php";
  if (form.Get(fields::kCompName).empty()) return std::string(replies::kError);
  const auto acting = ActingPlayer(services, form, fields::kUserID, fields::kUserEmail);
  if (acting.Failed()) return Fault(services, kScript, acting.ErrorText(), replies::kError);
  if (acting.IsNotFound()) return std::string(replies::kSessionRefused);
  const Player& player = acting.Record();
  auto entered = services.entries.Enter(player, form.Get(fields::kCompID), form.Get(fields::kAnswer), kScript);
  if (!entered) return Fault(services, kScript, entered.ErrorText(), replies::kError);
  switch (*entered) {
    case EnterOutcome::Recorded: return std::string(replies::kEntryRecorded);
    case EnterOutcome::UnknownOrClosed: return std::string(replies::kEntryClosed);
    case EnterOutcome::WrongAnswer: return std::string(replies::kEntryWrongAnswer);
    case EnterOutcome::NotEnoughTickets: return std::string(replies::kEntryNotEnoughTickets);
  }
  return std::string(replies::kError);
}

}  // namespace brisk::server
