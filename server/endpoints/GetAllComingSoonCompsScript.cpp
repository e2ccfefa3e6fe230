#include "protocol/FormFields.h"
#include "protocol/ReplyRecords.h"
#include "server/domain/Votes.h"
#include "server/endpoints/ScriptSupport.h"

namespace brisk::server {

ScriptReply GetAllComingSoonCompsScript(const UrlForm& form, const RequestContext&, GameServices& services) {
  auto total = services.votes.Total(form.Get(protocol::fields::kComingSoonName));
  if (!total) return Fault(services, "GetAllComingSoonComps.php", total.ErrorText(), protocol::kNoData);
  if (!*total) return std::string(protocol::kNoData);
  // The tile knows its competition's name: the reply carries only the total.
  return protocol::ReplyOf(protocol::VoteTotalRecord{{}, std::to_string(**total)});
}

}  // namespace brisk::server
