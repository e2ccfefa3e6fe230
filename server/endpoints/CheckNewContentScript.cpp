#include "protocol/FormFields.h"
#include "protocol/TaggedReply.h"
#include "server/domain/Catalogue.h"
#include "server/domain/ReplyTags.h"
#include "server/endpoints/ScriptSupport.h"

namespace brisk::server {

ScriptReply CheckNewContentScript(const UrlForm& form, const RequestContext&, GameServices& services) {
  namespace fields = protocol::fields;
  constexpr std::string_view kScript = "CheckNewContent.php";
  const auto acting = ActingPlayer(services, form, fields::kId, fields::kEmail);
  if (!acting) return Fault(services, kScript, acting.ErrorText(), replies::kError);
  if (!*acting) return std::string(replies::kError);
  const Player& player = **acting;
  auto isNew = services.catalogue.HasNewContent(player);
  if (!isNew) return Fault(services, kScript, isNew.ErrorText(), replies::kError);
  protocol::TaggedReplyBuilder reply;
  reply.Add(tags::kNoNewContent, *isNew ? replies::kNewContent : replies::kNoNewContent)
      .Add(tags::kCoins, std::to_string(player.coins))
      .Add(tags::kTickets, std::to_string(player.tickets));
  return reply.Take();
}

}  // namespace brisk::server
