/*
 * Resets a forgotten password in two steps: a code is requested for an e-mail address, then sent
 * back with the new password. The rules for codes and tries lie in the resets service; the scripts
 * turn its outcomes into reply texts.
 */
#include "protocol/FormFields.h"
#include "protocol/ReplyTags.h"
#include "server/domain/PasswordResets.h"
#include "server/endpoints/ScriptSupport.h"

namespace brisk::server {

ScriptReply RequestResetCodeScript(const UrlForm& form, const RequestContext& context, GameServices& services) {
  namespace fields = protocol::fields;
  auto answer = services.resets.RequestCode(form.Get(fields::kSignUpEmail), context.peerAddress);
  if (!answer) return Fault(services, "RequestResetCode.php", answer.ErrorText(), replies::kError);
  // The cases return directly; the plain error below is reached for a value outside the
  // enumerators.
  switch (*answer) {
    case ResetCodeAnswer::Sent: return std::string(replies::kResetCodeSent);
    case ResetCodeAnswer::NoMail: return std::string(replies::kResetNoMail);
    case ResetCodeAnswer::TooManyFromHere: return std::string(replies::kResetTooManyRequests);
  }
  return std::string(replies::kError);
}

ScriptReply ResetPasswordScript(const UrlForm& form, const RequestContext&, GameServices& services) {
  namespace fields = protocol::fields;
  const auto newPassword = form.Get(fields::kPassword);
  // Said before the code is looked at, so a slip of the thumb costs no try.
  if (!Accounts::IsAcceptablePassword(newPassword)) return std::string(replies::kResetPasswordMissing);
  auto reset = services.resets.Reset(form.Get(fields::kSignUpEmail), form.Get(fields::kResetCode), newPassword);
  if (!reset) return Fault(services, "ResetPassword.php", reset.ErrorText(), replies::kError);
  // A refused code gets one text, whatever the reason, and no device key.
  if (!reset->accepted) return std::string(replies::kResetCodeRefused);
  // The success text comes first, then "|", the tag and the new device key, with no totals or
  // session token.
  return std::string(replies::kPasswordReset) + "|" + std::string(tags::kDeviceKey) + reset->deviceKey;
}

}  // namespace brisk::server
