#include "protocol/FormFields.h"
#include "server/domain/Catalogue.h"
#include "server/endpoints/ScriptSupport.h"

namespace brisk::server {

std::string UpdateCompUIScript(const UrlForm& form, const RequestContext&, GameServices& services) {
  namespace fields = protocol::fields;
  constexpr std::string_view kScript = "UpdateCompUI.php";
  const auto player = ActingPlayer(services, form, fields::kId, fields::kEmail, kScript);
  if (!player) return std::string(replies::kSessionRefused);
  auto marked = services.catalogue.MarkTaken(*player);
  if (!marked) return Fault(services, kScript, marked.ErrorText(), replies::kError);
  return std::string(*marked ? replies::kRecordUpdated : replies::kError);
}

}  // namespace brisk::server
