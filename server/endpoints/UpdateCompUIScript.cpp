/*
 * Checks that the session belongs to the player named in the form, then marks something as taken
 * through the catalogue, keyed by the session token alone. A storage fault, a refused session and
 * a mark that did not succeed each end in their own return.
 */
#include "protocol/FormFields.h"
#include "server/domain/Catalogue.h"
#include "server/endpoints/ScriptSupport.h"

namespace brisk::server {

ScriptReply UpdateCompUIScript(const UrlForm& form, const RequestContext&, GameServices& services) {
  namespace fields = protocol::fields;
  constexpr std::string_view kScript = "UpdateCompUI.php";
  const auto acting = ActingPlayer(services, form, fields::kId, fields::kEmail);
  if (acting.Failed()) return Fault(services, kScript, acting.ErrorText(), replies::kError);
  if (acting.IsNotFound()) return std::string(replies::kSessionRefused);
  auto marked = services.catalogue.MarkTaken(form.Get(fields::kToken));
  if (!marked) return Fault(services, kScript, marked.ErrorText(), replies::kError);
  return std::string(*marked ? replies::kRecordUpdated : replies::kError);
}

}  // namespace brisk::server
