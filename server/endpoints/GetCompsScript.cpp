/*
 * Serves the list of open competitions. The handler gives the catalogue a formatting function and
 * sends back the text that function produced, so the reply layout stays here.
 */
#include "protocol/ReplyRecords.h"
#include "server/domain/Catalogue.h"
#include "server/endpoints/ScriptSupport.h"

namespace brisk::server {

namespace {

std::string CatalogueReply(const std::vector<Competition>& open) {
  if (open.empty()) return std::string(protocol::kNoData);
  protocol::TaggedReplyBuilder reply;
  for (const auto& c : open) {
    protocol::CatalogueRecord{std::to_string(c.id), c.name, c.endDate, std::to_string(c.ticketAmount), c.description,
                              c.question, c.answer, c.rules, c.picture}
        .AppendTo(reply);
  }
  return reply.Take();
}

}  // namespace

ScriptReply GetCompsScript(const UrlForm&, const RequestContext&, GameServices& services) {
  auto reply = services.catalogue.OpenAs(CatalogueReply);
  if (!reply) return Fault(services, "GetComps.php", reply.ErrorText(), protocol::kNoData);
  // The first star unwraps the Result, which was checked just above; the second reaches the text
  // it holds.
  return **reply;
}

}  // namespace brisk::server
