#include "protocol/TaggedReply.h"
#include "server/domain/Catalogue.h"
#include "server/domain/ReplyTags.h"
#include "server/endpoints/ScriptSupport.h"

namespace brisk::server {

ScriptReply GetCompsScript(const UrlForm&, const RequestContext&, GameServices& services) {
  auto open = services.catalogue.Open();
  if (!open) return Fault(services, "GetComps.php", open.ErrorText(), protocol::kNoData);
  if (open->empty()) return std::string(protocol::kNoData);
  protocol::TaggedReplyBuilder reply;
  for (const auto& c : *open) {
    reply.Add(tags::kID, std::to_string(c.id))
        .Add(tags::kCompName, c.name)
        .Add(tags::kCompEndDate, c.endDate)
        .Add(tags::kTicketAmount, std::to_string(c.ticketAmount))
        .Add(tags::kCompDescription, c.description)
        .Add(tags::kCompQuestion, c.question)
        .Add(tags::kCompAnswer, c.answer)
        .Add(tags::kCompRules, c.rules)
        .Add(tags::kUILocation, c.picture)
        .EndRecord();
  }
  return reply.Take();
}

}  // namespace brisk::server
