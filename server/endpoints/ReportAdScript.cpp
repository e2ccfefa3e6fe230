#include "protocol/FormFields.h"
#include "server/domain/HouseAds.h"
#include "server/endpoints/ScriptSupport.h"

namespace brisk::server {

ScriptReply ReportAdScript(const UrlForm& form, const RequestContext&, GameServices& services) {
  namespace fields = protocol::fields;
  constexpr std::string_view kScript = "ReportAd.php";
  auto player = ActingPlayer(services, form, fields::kUserID, fields::kUserEmail);
  if (player.Failed()) return Fault(services, kScript, player.ErrorText(), replies::kError);
  if (player.IsNotFound()) return std::string(replies::kError);
  auto recorded = services.ads.Report(player.Record().id, form.Get(fields::kCreative), form.Get(fields::kAdResult));
  if (!recorded) return Fault(services, kScript, recorded.ErrorText(), replies::kError);
  return std::string(*recorded ? replies::kRecordUpdated : replies::kError);
}

}  // namespace brisk::server
