#include "protocol/FormFields.h"
#include "server/domain/Entries.h"
#include "server/endpoints/ScriptSupport.h"

namespace brisk::server {

ScriptReply EnterCompScript(const UrlForm& form, const RequestContext&, GameServices& services) {
  namespace fields = protocol::fields;
  constexpr std::string_view kScript = "EnterComp.php";
  if (form.Get(fields::kCompName).empty()) return std::string(replies::kError);
  const auto acting = ActingPlayer(services, form, fields::kUserID, fields::kUserEmail);
  if (!acting) return Fault(services, kScript, acting.ErrorText(), replies::kError);
  if (!*acting) return std::string(replies::kSessionRefused);
  const Player& player = **acting;
  auto entered = services.entries.Enter(player, form.Get(fields::kCompID));
  if (!entered) return Fault(services, kScript, entered.ErrorText(), replies::kError);
  return std::string(*entered ? replies::kEntryRecorded : replies::kError);
}

}  // namespace brisk::server
