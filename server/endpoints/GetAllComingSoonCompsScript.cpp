#include "protocol/FormFields.h"
#include "protocol/TaggedReply.h"
#include "server/domain/ReplyTags.h"
#include "server/domain/Votes.h"
#include "server/endpoints/ScriptSupport.h"

namespace brisk::server {

ScriptReply GetAllComingSoonCompsScript(const UrlForm& form, const RequestContext&, GameServices& services) {
  auto total = services.votes.Total(form.Get(protocol::fields::kComingSoonName));
  if (!total) return Fault(services, "GetAllComingSoonComps.php", total.ErrorText(), protocol::kNoData);
  if (!*total) return std::string(protocol::kNoData);
  return protocol::TaggedReplyBuilder().Add(tags::kVoteTotal, std::to_string(**total)).Take();
}

}  // namespace brisk::server
