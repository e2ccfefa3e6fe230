#pragma once
// Splitting a text at one character, as the controllers split end dates and names.

#include <string>
#include <string_view>
#include <vector>

namespace brisk::app {

// The pieces of `text` between occurrences of `separator`, in order, empty pieces included:
// n separators give n + 1 pieces (an empty text gives one empty piece).
std::vector<std::string> SplitAt(std::string_view text, char separator);

}  // namespace brisk::app
