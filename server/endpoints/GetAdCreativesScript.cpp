/*
 * Lists the active creatives for the posted game and placement as one tagged reply, one record
 * after another in the order the ads service returned them.
 */
#include "protocol/FormFields.h"
#include "protocol/ReplyRecords.h"
#include "server/domain/HouseAds.h"
#include "server/endpoints/ScriptSupport.h"

namespace brisk::server {

ScriptReply GetAdCreativesScript(const UrlForm& form, const RequestContext&, GameServices& services) {
  auto creatives = services.ads.ActiveCreatives(form.Get(protocol::fields::kGameId),
                                                form.Get(protocol::fields::kPlacement));
  if (!creatives) return Fault(services, "GetAdCreatives.php", creatives.ErrorText(), protocol::kNoData);
  // The outer test covers a missing list, the inner one an empty list; the order matters because
  // the second test dereferences the first.
  if (!*creatives || (*creatives)->empty()) return std::string(protocol::kNoData);
  protocol::TaggedReplyBuilder reply;
  for (const AdCreative& c : **creatives) {
    protocol::AdCreativeRecord{std::to_string(c.id), c.placement, c.file, std::to_string(c.seconds), c.link}.AppendTo(
        reply);
  }
  return reply.Take();
}

}  // namespace brisk::server
