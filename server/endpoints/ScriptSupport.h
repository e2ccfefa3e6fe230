#pragma once
// What the script handlers share: the fixed reply texts (kept with the app in protocol/), the
// account record, the session check, and the logging of storage faults.

#include <optional>
#include <string>
#include <string_view>

#include "protocol/ReplyTags.h"
#include "protocol/ReplyTexts.h"
#include "server/Lookup.h"
#include "server/Result.h"
#include "server/endpoints/Scripts.h"
#include "server/store/Records.h"

namespace brisk::server {

struct PasswordCheckOutcome;

namespace replies = protocol::replies;
namespace tags = protocol::tags;

// Logs a storage fault of `script` and answers 503 with `refusal`, the reply the script gives when
// it cannot act.
ScriptReply Fault(GameServices& services, std::string_view script, const std::string& error, std::string_view refusal);

// The player the request acts for: the session in "tokenstring" must be the player named by the
// id and e-mail fields. Not found when refused, and the script then answers replies::kSessionRefused
// (UpdateCurrency.php: empty text); failed when the storage failed.
Lookup<Player> ActingPlayer(GameServices& services, const UrlForm& form, std::string_view idField,
                            std::string_view emailField);

// The reply to a password check that was not accepted: "Error", held as the limiter asks.
ScriptReply RefusedPasswordCheck(const PasswordCheckOutcome& outcome);

// The account record of `player`: "Done:|UserID:|Name:|Surname:|Email:", then totals when
// `withTotals`, then "Token:" when `token` is not empty.
std::string AccountReply(const Player& player, bool withTotals, std::string_view token);

}  // namespace brisk::server
