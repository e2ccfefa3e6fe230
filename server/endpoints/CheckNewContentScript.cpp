#include "protocol/FormFields.h"
#include "protocol/ReplyRecords.h"
#include "server/domain/Catalogue.h"
#include "server/endpoints/ScriptSupport.h"

namespace brisk::server {

ScriptReply CheckNewContentScript(const UrlForm& form, const RequestContext&, GameServices& services) {
  namespace fields = protocol::fields;
  constexpr std::string_view kScript = "CheckNewContent.php";
  const auto acting = ActingPlayer(services, form, fields::kId, fields::kEmail);
  if (!acting) return Fault(services, kScript, acting.ErrorText(), replies::kError);
  if (!*acting) return std::string(replies::kSessionRefused);
  const Player& player = **acting;
  auto isNew = services.catalogue.HasNewContent(player);
  if (!isNew) return Fault(services, kScript, isNew.ErrorText(), replies::kError);
  const protocol::NewContentRecord record{std::string(*isNew ? replies::kNewContent : replies::kNoNewContent),
                                          std::to_string(player.coins), std::to_string(player.tickets)};
  return protocol::ReplyOf(record);
}

}  // namespace brisk::server
