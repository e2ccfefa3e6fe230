#pragma once
// The device key the server answers after a right password ("DeviceKey:"). The app keeps it under
// the settings key "DeviceKey" and sends it with every password it sends, so the server counts
// those checks on this device's own allowance, which strangers guessing at the account cannot use
// up. It is a secret like the session token: kept out of the log.

#include <string_view>

#include "platform/SettingsStore.h"

namespace brisk::app::accounts {

// Keeps the key `reply` carries; a reply without one leaves the kept key as it is.
void KeepDeviceKey(platform::SettingsStore& settings, std::string_view reply);

// Whether `reply` is UpdatePassword.php's answer for a change it made, with or without a key.
bool IsPasswordUpdated(std::string_view reply);

}  // namespace brisk::app::accounts
