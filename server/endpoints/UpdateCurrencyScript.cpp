#include "protocol/FormFields.h"
#include "server/domain/Wallet.h"
#include "server/endpoints/ScriptSupport.h"

namespace brisk::server {

// A refused update answers with empty text, the one refusal the app recognises here.
std::string UpdateCurrencyScript(const UrlForm& form, const RequestContext&, GameServices& services) {
  namespace fields = protocol::fields;
  constexpr std::string_view kScript = "UpdateCurrency.php";
  const auto player = ActingPlayer(services, form, fields::kUserID, fields::kUserEmail, kScript);
  if (!player) return {};
  auto stored = services.wallet.SetTotals(*player, form.Get(fields::kTickets), form.Get(fields::kCoins), kScript);
  if (!stored) return Fault(services, kScript, stored.ErrorText(), {});
  return *stored ? std::string(replies::kRecordUpdated) : std::string();
}

}  // namespace brisk::server
