#pragma once
// The values of a settings store as one ordered map, shared by the file store and the memory store.

#include <functional>
#include <map>
#include <string>
#include <variant>

namespace brisk::platform {

// One stored value: text or integer.
using SettingsValue = std::variant<std::string, int>;
// Keys in byte order, so a file written from it is stable and easy to read.
using SettingsMap = std::map<std::string, SettingsValue, std::less<>>;

}  // namespace brisk::platform
