/*
 * Holds the common start and end of the scripts that move value. BeginMoneyCall yields a checked
 * call or a finished refusal, and the text helpers put the totals after each reply they word.
 */
#include "server/endpoints/MoneyScripts.h"

#include "protocol/FormFields.h"
#include "server/domain/Accounts.h"
#include "server/domain/MoneyRequest.h"
#include "server/domain/SessionTokens.h"

namespace brisk::server {

namespace {

// Empty both when the token names no session and when the session's player is not found, so
// callers refuse the two alike.
Result<std::optional<Player>> SessionsPlayer(GameServices& services, const UrlForm& form) {
  auto id = BRISK_TRY(services.accounts.SessionPlayer(form.Get(protocol::fields::kToken)));
  if (!id) return std::optional<Player>();
  return services.accounts.FindPlayer(*id);
}

}  // namespace

std::variant<MoneyCall, ScriptReply> BeginMoneyCall(GameServices& services, const UrlForm& form,
                                                    std::string_view script, NamedPlayer named) {
  namespace fields = protocol::fields;
  const auto acting = named == NamedPlayer::InForm ? ActingPlayer(services, form, fields::kUserID, fields::kUserEmail)
                                                   : SessionsPlayer(services, form);
  if (!acting) return Fault(services, script, acting.ErrorText(), replies::kError);
  if (!*acting) return ScriptReply(std::string(replies::kSessionRefused));
  const Player& player = **acting;
  auto key = ReadRequestKey(form, player.id, script);
  // The player is known by now, so this refusal can carry totals, unlike the two above.
  if (!key) return ScriptReply(MoneyText(replies::kBadRequestId, TotalsOf(player)));
  // The call carries the token's hash, so the later steps work without the token itself.
  return MoneyCall{player, SessionTokenHash(form.Get(fields::kToken)), std::move(*key)};
}

std::string MoneyText(std::string_view text, const WalletTotals& totals) {
  return protocol::WithTotals(protocol::StartMoneyReply(text), totals);
}

std::string RefusalBeforeStore(const MoneyCall& call, std::string_view refusal) {
  return MoneyText(refusal, TotalsOf(call.player));
}

std::string OnceText(const MoneyCall& call, const OnceReply& once) {
  // The stored reply answers a different request here, so it is not shown; the totals are those
  // read when this call began.
  if (once.kind == OnceKind::OtherFields) return RefusalBeforeStore(call, replies::kRequestIdReused);
  return once.reply;
}

}  // namespace brisk::server
