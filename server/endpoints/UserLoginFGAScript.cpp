/*
 * Signs a player in by external id and identity token instead of a password, answering with the
 * account and its session token.
 */
#include "protocol/FormFields.h"
#include "server/domain/Accounts.h"
#include "server/endpoints/ScriptSupport.h"

namespace brisk::server {

ScriptReply UserLoginFGAScript(const UrlForm& form, const RequestContext&, GameServices& services) {
  namespace fields = protocol::fields;
  auto signedIn = services.accounts.LoginWithExternalId(form.Get(fields::kExternalId), form.Get(fields::kIdentityToken));
  if (!signedIn) return Fault(services, "UserLoginFGA.php", signedIn.ErrorText(), replies::kError);
  // An empty result is a refused sign-in, not a failure, so it skips Fault.
  if (!*signedIn) return std::string(replies::kError);
  return AccountReply((*signedIn)->player, true, (*signedIn)->token);
}

}  // namespace brisk::server
