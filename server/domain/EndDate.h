#pragma once
// End dates as the catalogue sends them: "YYYY-MM-DD-hh-mm-ss", a local wall-clock time.

#include <cstdint>
#include <string>
#include <string_view>

namespace brisk::server {

// Why `text` is not a valid end date, or empty text when it is one (fixed width, a real calendar day).
std::string EndDateProblem(std::string_view text);

// The local end date `seconds` from now's local time `nowSeconds`, by calendar arithmetic.
std::string EndDateAfter(std::int64_t nowSeconds, std::int64_t seconds);

}  // namespace brisk::server
