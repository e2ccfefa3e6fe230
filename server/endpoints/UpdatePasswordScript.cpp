/*
 * Changes the password of the session's player. The session check comes first, then ChangePassword
 * gets the old and new passwords together with the peer address, device key and token. Its result
 * has two layers: a failed call is a storage fault, while a call that worked may still report the
 * password as not accepted.
 */
#include "protocol/FormFields.h"
#include "protocol/ReplyTags.h"
#include "server/domain/Accounts.h"
#include "server/endpoints/ScriptSupport.h"

namespace brisk::server {

ScriptReply UpdatePasswordScript(const UrlForm& form, const RequestContext& context, GameServices& services) {
  namespace fields = protocol::fields;
  constexpr std::string_view kScript = "UpdatePassword.php";
  const auto acting = ActingPlayer(services, form, fields::kUserID, fields::kUserEmail);
  if (acting.Failed()) return Fault(services, kScript, acting.ErrorText(), replies::kError);
  if (acting.IsNotFound()) return std::string(replies::kSessionRefused);
  const Player& player = acting.Record();
  auto changed = services.accounts.ChangePassword(player, form.Get(fields::kOldPassword), form.Get(fields::kPassword),
                                                  context.peerAddress, form.Get(fields::kDeviceKey),
                                                  form.Get(fields::kToken));
  if (!changed) return Fault(services, kScript, changed.ErrorText(), replies::kError);
  // Tested before the success replies, since a wrong old password is an ordinary outcome here and
  // not a fault; the reply carries the hold time from the outcome.
  if (!changed->accepted) return RefusedPasswordCheck(*changed);
  // An app that sends no key field compares the answer whole, so only one that does gets its new key.
  if (!form.Find(fields::kDeviceKey)) return std::string(replies::kPasswordUpdated);
  return std::string(replies::kPasswordUpdated) + "|" + std::string(tags::kDeviceKey) + changed->deviceKey;
}

}  // namespace brisk::server
