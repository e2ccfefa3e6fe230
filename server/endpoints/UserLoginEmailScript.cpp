#include "protocol/FormFields.h"
#include "server/domain/Accounts.h"
#include "server/endpoints/ScriptSupport.h"

namespace brisk::server {

// The record carries no password material: the password is confirmed by ConfirmLogin.php.
ScriptReply UserLoginEmailScript(const UrlForm& form, const RequestContext&, GameServices& services) {
  auto player = services.accounts.FindByEmail(form.Get(protocol::fields::kSignUpEmail));
  if (player.Failed()) return Fault(services, "UserLoginEmail.php", player.ErrorText(), replies::kError);
  if (player.IsNotFound()) return std::string(replies::kError);
  return AccountReply(player.Record(), true, {});
}

}  // namespace brisk::server
