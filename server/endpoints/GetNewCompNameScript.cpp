#include "protocol/FormFields.h"
#include "protocol/ReplyTags.h"
#include "protocol/TaggedReply.h"
#include "server/domain/Catalogue.h"
#include "server/endpoints/ScriptSupport.h"

namespace brisk::server {

// "idstring" is the competition's id; its name ("namestring") is not needed to find it.
ScriptReply GetNewCompNameScript(const UrlForm& form, const RequestContext&, GameServices& services) {
  auto picture = services.catalogue.PictureOf(form.Get(protocol::fields::kId));
  if (!picture) return Fault(services, "GetNewCompName.php", picture.ErrorText(), replies::kError);
  if (!*picture) return std::string(replies::kError);
  return protocol::TaggedReplyBuilder().Add(tags::kUILocation, **picture).Take();
}

}  // namespace brisk::server
