#pragma once
// Reading the wallet totals, which the settings store keeps as decimal text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brisk::app {

// A total as a signed 32-bit number: empty, non-numeric or out-of-range text counts as 0.
std::int32_t ParseTotal(std::string_view text);
// The same number, or nullopt for empty, non-numeric or out-of-range text.
std::optional<std::int32_t> ParseDecimal(std::string_view text);

// The decimal form a writer stores.
std::string FormatTotal(std::int32_t value);

}  // namespace brisk::app
