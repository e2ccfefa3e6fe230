/*
 * Tells an open app whether the catalogue has changed since the player last took it, and sends the
 * coin and ticket totals along. The answer comes from comparing two versions held by the server,
 * the one the player took and the current one.
 */
#include "protocol/FormFields.h"
#include "protocol/ReplyRecords.h"
#include "server/domain/Accounts.h"
#include "server/domain/Catalogue.h"
#include "server/endpoints/ScriptSupport.h"

namespace brisk::server {

ScriptReply CheckNewContentScript(const UrlForm& form, const RequestContext&, GameServices& services) {
  namespace fields = protocol::fields;
  constexpr std::string_view kScript = "CheckNewContent.php";
  // The session, the player and the catalogue version come in one look-up: this script is the
  // one every open app repeats.
  const auto acting = services.accounts.AuthenticateWithCatalogue(form.Get(fields::kToken), form.Get(fields::kId),
                                                                  form.Get(fields::kEmail));
  // The outer test is a failed look-up, the inner one a session that does not hold; `*acting` may
  // be read only after the first has passed.
  if (!acting) return Fault(services, kScript, acting.ErrorText(), replies::kError);
  if (!*acting) return std::string(replies::kSessionRefused);
  const Player& player = (*acting)->player;
  const bool isNew = Catalogue::IsNewFor((*acting)->catalogueTaken, (*acting)->catalogueVersion);
  const protocol::NewContentRecord record{std::string(isNew ? replies::kNewContent : replies::kNoNewContent),
                                          std::to_string(player.coins), std::to_string(player.tickets)};
  return protocol::ReplyOf(record);
}

}  // namespace brisk::server
