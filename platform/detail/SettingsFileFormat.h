#pragma once
// The text form of a settings store's file.

#include <string>
#include <string_view>
#include <vector>

#include "platform/SettingsValues.h"

namespace brisk::platform::detail {

// The whole file for `values`.
std::string FormatSettingsFile(const SettingsMap& values);

struct ParsedSettingsFile {
  SettingsMap values;
  std::vector<std::string> badLines;  // "line N: why", one per line that was skipped
};

// Reads a file's text; a line that cannot be read is skipped and reported, never fatal.
ParsedSettingsFile ParseSettingsFile(std::string_view text);

}  // namespace brisk::platform::detail
