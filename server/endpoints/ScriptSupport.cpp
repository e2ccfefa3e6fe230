/*
 * Shared steps of the script handlers. A handler usually calls ActingPlayer first, passes a
 * storage failure to Fault, and formats its answer with the helpers here, so that the same outcome
 * reads the same from each script.
 */
#include "server/endpoints/ScriptSupport.h"

#include "protocol/FormFields.h"
#include "protocol/ReplyRecords.h"
#include "server/domain/Accounts.h"
#include "server/domain/TextRules.h"
#include "server/http/ServerLog.h"

namespace brisk::server {

// The error detail goes only to the log, after the script's name; the client sees just the refusal
// text.
ScriptReply Fault(GameServices& services, std::string_view script, const std::string& error, std::string_view refusal) {
  services.log.Problem(std::string(script) + ": " + error);
  return ScriptReply::Unavailable(std::string(refusal));
}

ScriptReply RefusedPasswordCheck(const PasswordCheckOutcome& outcome) {
  ScriptReply reply{std::string(replies::kError)};
  reply.hold = std::chrono::seconds(outcome.refusalHoldSeconds);
  return reply;
}

// The token is read from the same field for each script, while the id and e-mail field names
// differ between forms and so are parameters.
Lookup<Player> ActingPlayer(GameServices& services, const UrlForm& form, std::string_view idField,
                            std::string_view emailField) {
  return services.accounts.Authenticate(form.Get(protocol::fields::kToken), form.Get(idField), form.Get(emailField));
}

std::string AccountReply(const Player& player, bool withTotals, std::string_view token) {
  // The values are positional and must keep the order of AccountRecord's fields.
  const protocol::AccountRecord record{std::string(replies::kSuccess),
                                       std::to_string(player.id),
                                       WithoutDirectionControls(player.name),
                                       WithoutDirectionControls(player.surname),
                                       player.email,
                                       std::to_string(player.tickets),
                                       std::to_string(player.coins),
                                       std::string(token),
                                       player.handle};
  return protocol::ReplyOf(record, withTotals);
}

}  // namespace brisk::server
