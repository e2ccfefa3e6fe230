#include "protocol/FormFields.h"
#include "protocol/TaggedReply.h"
#include "server/domain/Catalogue.h"
#include "server/domain/ReplyTags.h"
#include "server/endpoints/ScriptSupport.h"

namespace brisk::server {

// Found by "idstring"; "compnamestring" names the competition for people reading the request.
ScriptReply GetWinnerForEndCompsScript(const UrlForm& form, const RequestContext&, GameServices& services) {
  auto winner = services.catalogue.WinnerOf(form.Get(protocol::fields::kId));
  if (!winner) return Fault(services, "GetWinnerForEndComps.php", winner.ErrorText(), protocol::kNoData);
  if (!*winner) return std::string(protocol::kNoData);
  return protocol::TaggedReplyBuilder().Add(tags::kWinner, **winner).Take();
}

}  // namespace brisk::server
