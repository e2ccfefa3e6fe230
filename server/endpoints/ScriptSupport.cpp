#include "server/endpoints/ScriptSupport.h"

#include "protocol/FormFields.h"
#include "protocol/TaggedReply.h"
#include "server/domain/Accounts.h"
#include "server/domain/ReplyTags.h"
#include "server/http/ServerLog.h"

namespace brisk::server {

ScriptReply Fault(GameServices& services, std::string_view script, const std::string& error, std::string_view refusal) {
  services.log.Problem(std::string(script) + ": " + error);
  return ScriptReply::Unavailable(std::string(refusal));
}

Result<std::optional<Player>> ActingPlayer(GameServices& services, const UrlForm& form, std::string_view idField,
                                           std::string_view emailField) {
  return services.accounts.Authenticate(form.Get(protocol::fields::kToken), form.Get(idField), form.Get(emailField));
}

std::string AccountRecord(const Player& player, bool withTotals, std::string_view token) {
  protocol::TaggedReplyBuilder reply;
  reply.Add(tags::kDone, replies::kSuccess)
      .Add(tags::kUserID, std::to_string(player.id))
      .Add(tags::kName, player.name)
      .Add(tags::kSurname, player.surname)
      .Add(tags::kEmail, player.email);
  if (withTotals) reply.Add(tags::kTickets, std::to_string(player.tickets)).Add(tags::kCoins, std::to_string(player.coins));
  if (!token.empty()) reply.Add(tags::kToken, token);
  return reply.Take();
}

}  // namespace brisk::server
