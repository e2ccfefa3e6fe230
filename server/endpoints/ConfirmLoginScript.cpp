/*
 * Checks an e-mail address and password and, when they are accepted, answers with a session token,
 * the device key and the player's handle. The peer address and the device key sent by the phone go
 * into the check as well.
 */
#include "protocol/FormFields.h"
#include "protocol/ReplyTags.h"
#include "protocol/TaggedReply.h"
#include "server/domain/Accounts.h"
#include "server/endpoints/ScriptSupport.h"

namespace brisk::server {

ScriptReply ConfirmLoginScript(const UrlForm& form, const RequestContext& context, GameServices& services) {
  namespace fields = protocol::fields;
  auto checked = services.accounts.ConfirmLogin(form.Get(fields::kSignUpEmail), form.Get(fields::kPassword),
                                                context.peerAddress, form.Get(fields::kDeviceKey));
  if (!checked) return Fault(services, "ConfirmLogin.php", checked.ErrorText(), replies::kError);
  // The token, device key and handle belong to an accepted check, so the refusal must leave first.
  if (!checked->accepted) return RefusedPasswordCheck(*checked);
  return protocol::TaggedReplyBuilder()
      .Add(tags::kToken, checked->token)
      .Add(tags::kDeviceKey, checked->deviceKey)
      .Add(tags::kHandle, checked->handle)
      .Take();
}

}  // namespace brisk::server
