#include "protocol/FormFields.h"
#include "protocol/ReplyTags.h"
#include "protocol/TaggedReply.h"
#include "server/domain/Accounts.h"
#include "server/endpoints/ScriptSupport.h"

namespace brisk::server {

ScriptReply ConfirmLoginScript(const UrlForm& form, const RequestContext& context, GameServices& services) {
  namespace fields = protocol::fields;
  auto token = services.accounts.ConfirmLogin(form.Get(fields::kSignUpEmail), form.Get(fields::kPassword),
                                              context.peerAddress);
  if (!token) return Fault(services, "ConfirmLogin.php", token.ErrorText(), replies::kError);
  if (!*token) return std::string(replies::kError);
  return protocol::TaggedReplyBuilder().Add(tags::kToken, **token).Take();
}

}  // namespace brisk::server
