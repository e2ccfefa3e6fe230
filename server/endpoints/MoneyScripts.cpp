#include "server/endpoints/MoneyScripts.h"

#include "protocol/FormFields.h"
#include "server/domain/Accounts.h"
#include "server/domain/MoneyRequest.h"
#include "server/domain/SessionTokens.h"

namespace brisk::server {

namespace {

Lookup<Player> SessionsPlayer(GameServices& services, const UrlForm& form) {
  auto id = services.accounts.SessionPlayer(form.Get(protocol::fields::kToken));
  if (!id) return id.Failure();
  if (!*id) return Lookup<Player>::NotFound();
  return services.accounts.FindPlayer(**id);
}

}  // namespace

std::variant<MoneyCall, ScriptReply> BeginMoneyCall(GameServices& services, const UrlForm& form,
                                                    std::string_view script, NamedPlayer named) {
  namespace fields = protocol::fields;
  const auto acting = named == NamedPlayer::InForm ? ActingPlayer(services, form, fields::kUserID, fields::kUserEmail)
                                                   : SessionsPlayer(services, form);
  if (acting.Failed()) return Fault(services, script, acting.ErrorText(), replies::kError);
  if (acting.IsNotFound()) return ScriptReply(std::string(replies::kSessionRefused));
  const Player& player = acting.Record();
  auto key = ReadRequestKey(form, player.id, script);
  if (!key) return ScriptReply(MoneyText(replies::kBadRequestId, TotalsOf(player)));
  return MoneyCall{player, SessionTokenHash(form.Get(fields::kToken)), std::move(*key)};
}

std::string_view BonusViewRefusal(BonusViewOutcome view) {
  switch (view) {
    case BonusViewOutcome::Unknown: return replies::kUnknownView;
    case BonusViewOutcome::NotFinished: return replies::kViewTooShort;
    case BonusViewOutcome::Used: return replies::kViewUsed;
    case BonusViewOutcome::Redeemed: break;
  }
  return {};
}

std::string MoneyText(std::string_view text, const WalletTotals& totals) {
  return protocol::WithTotals(protocol::StartMoneyReply(text), totals);
}

std::string RefusalBeforeStore(const MoneyCall& call, std::string_view refusal) {
  return MoneyText(refusal, TotalsOf(call.player));
}

std::string OnceText(const MoneyCall& call, const OnceReply& once) {
  if (once.kind == OnceKind::OtherFields) return RefusalBeforeStore(call, replies::kRequestIdReused);
  return once.reply;
}

}  // namespace brisk::server
