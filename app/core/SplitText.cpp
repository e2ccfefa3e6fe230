/*
 * Cuts the text in one pass from left to right and copies each piece.
 */
#include "app/core/SplitText.h"

namespace brisk::app {

std::vector<std::string> SplitAt(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  std::size_t begin = 0;
  for (std::size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, begin)) {
    pieces.emplace_back(text.substr(begin, at - begin));
    begin = at + 1;
  }
  // Added even when empty, so "a/" split at '/' gives "a" and "".
  pieces.emplace_back(text.substr(begin));
  return pieces;
}

}  // namespace brisk::app
