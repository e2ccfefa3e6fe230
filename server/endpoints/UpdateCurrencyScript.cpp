#include "protocol/FormFields.h"
#include "server/domain/Wallet.h"
#include "server/endpoints/ScriptSupport.h"

namespace brisk::server {

// A refused update answers with empty text, the one refusal the app recognises here.
ScriptReply UpdateCurrencyScript(const UrlForm& form, const RequestContext&, GameServices& services) {
  namespace fields = protocol::fields;
  constexpr std::string_view kScript = "UpdateCurrency.php";
  const auto acting = ActingPlayer(services, form, fields::kUserID, fields::kUserEmail);
  if (acting.Failed()) return Fault(services, kScript, acting.ErrorText(), {});
  if (acting.IsNotFound()) return {};
  const Player& player = acting.Record();
  auto stored = services.wallet.SetTotals(player, form.Get(fields::kTickets), form.Get(fields::kCoins), kScript);
  if (!stored) return Fault(services, kScript, stored.ErrorText(), {});
  return *stored ? std::string(replies::kRecordUpdated) : std::string();
}

}  // namespace brisk::server
