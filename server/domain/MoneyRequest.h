#pragma once
// The key of a request that moves value, read from its form: a repeat with the same id and the
// same fields acts once and gets the first answer; the same id with other fields is refused.

#include <optional>
#include <string_view>

#include "protocol/UrlForm.h"
#include "server/store/Records.h"

namespace brisk::server {

// The key of `form` sent by `player` to `script`; nullopt when "requestidstring" is missing or is
// not a well-formed request id. The fingerprint covers every field but the id and the session
// token, in order, so a resend from another session of the same player still matches.
std::optional<RequestKey> ReadRequestKey(const protocol::UrlForm& form, PlayerId player, std::string_view script);

}  // namespace brisk::server
