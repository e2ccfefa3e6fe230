#include "protocol/FormFields.h"
#include "server/domain/Accounts.h"
#include "server/domain/Votes.h"
#include "server/endpoints/ScriptSupport.h"

namespace brisk::server {

// The form names no player, so any valid session may vote; the vote is recorded against it, and
// the vote's coin is taken off that player's wallet in the same transaction (the app's following
// UpdateCurrency.php then sends the total the server already holds).
ScriptReply UpdateComingSoonCompsScript(const UrlForm& form, const RequestContext&, GameServices& services) {
  namespace fields = protocol::fields;
  constexpr std::string_view kScript = "UpdateComingSoonComps.php";
  auto player = services.accounts.SessionPlayer(form.Get(fields::kToken));
  if (!player) return Fault(services, kScript, player.ErrorText(), replies::kError);
  if (!*player) return std::string(replies::kError);
  auto counted =
      services.votes.Vote(form.Get(fields::kComingSoonName), form.Get(fields::kVoteTotal), **player, kScript);
  if (!counted) return Fault(services, kScript, counted.ErrorText(), replies::kError);
  return std::string(*counted ? replies::kRecordUpdated : replies::kError);
}

}  // namespace brisk::server
