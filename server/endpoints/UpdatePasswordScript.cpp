#include "protocol/FormFields.h"
#include "server/domain/Accounts.h"
#include "server/endpoints/ScriptSupport.h"

namespace brisk::server {

std::string UpdatePasswordScript(const UrlForm& form, const RequestContext& context, GameServices& services) {
  namespace fields = protocol::fields;
  constexpr std::string_view kScript = "UpdatePassword.php";
  const auto player = ActingPlayer(services, form, fields::kUserID, fields::kUserEmail, kScript);
  if (!player) return std::string(replies::kSessionRefused);
  auto changed = services.accounts.ChangePassword(*player, form.Get(fields::kOldPassword), form.Get(fields::kPassword),
                                                  context.peerAddress);
  if (!changed) return Fault(services, kScript, changed.ErrorText(), replies::kError);
  return std::string(*changed ? replies::kPasswordUpdated : replies::kError);
}

}  // namespace brisk::server
