#include "protocol/FormFields.h"
#include "server/domain/Accounts.h"
#include "server/endpoints/ScriptSupport.h"

namespace brisk::server {

// The token alone names the session; whoever holds it may end it.
ScriptReply LogoutScript(const UrlForm& form, const RequestContext&, GameServices& services) {
  auto ended = services.accounts.Logout(form.Get(protocol::fields::kToken));
  if (!ended) return Fault(services, "Logout.php", ended.ErrorText(), replies::kError);
  return std::string(*ended ? replies::kLoggedOut : replies::kError);
}

}  // namespace brisk::server
