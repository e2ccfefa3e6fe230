#include "protocol/FormFields.h"
#include "server/endpoints/MoneyScripts.h"

namespace brisk::server {

// The phone's totals are not the server's to take: nothing is stored, and the answer carries the
// totals the server holds, which the phone then stores. A refused session answers empty text, the
// one refusal the app recognises here.
ScriptReply UpdateCurrencyScript(const UrlForm& form, const RequestContext&, GameServices& services) {
  namespace fields = protocol::fields;
  constexpr std::string_view kScript = "UpdateCurrency.php";
  const auto acting = ActingPlayer(services, form, fields::kUserID, fields::kUserEmail);
  if (!acting) return Fault(services, kScript, acting.ErrorText(), {});
  if (!*acting) return {};
  return MoneyText(replies::kRecordUpdated, TotalsOf(**acting));
}

}  // namespace brisk::server
