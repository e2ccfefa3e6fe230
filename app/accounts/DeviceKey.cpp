/*
 * Picks the device key out of server replies and recognises the reply to a successful password
 * change.
 */
#include "app/accounts/DeviceKey.h"

#include <string>

#include "app/core/SettingsKeys.h"
#include "protocol/ReplyTags.h"
#include "protocol/ReplyTexts.h"
#include "protocol/TaggedReply.h"

namespace brisk::app::accounts {

void KeepDeviceKey(platform::SettingsStore& settings, std::string_view reply) {
  if (const auto key = protocol::GetDataValue(reply, protocol::tags::kDeviceKey); !key.empty()) {
    settings.SetText(keys::DeviceKey, key);
  }
}

bool IsPasswordUpdated(std::string_view reply) {
  constexpr auto kUpdated = protocol::replies::kPasswordUpdated;
  // The size test comes first, so the index is valid; a longer word that merely begins the same is
  // rejected.
  return reply.starts_with(kUpdated) && (reply.size() == kUpdated.size() || reply[kUpdated.size()] == '|');
}

}  // namespace brisk::app::accounts
